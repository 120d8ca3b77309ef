#include "platform/display/GlyphFont.h"

#include <algorithm>
#include <string_view>

#include "platform/display/Characters.h"
#include "platform/kernel32/Utf8.h"

namespace zx::display {

void GlyphFont::drawLatin1(int ascent, int descent)
{
    for (char32_t c = 0; c < 256; ++c)
        m_glyphs[c] = draw(c);
    // Characters the font lacks, control characters among them, take the
    // room of a question mark so that every character measures something.
    const int fallbackAdvance = std::max(m_glyphs['?'].advance, 1);
    for (Glyph& glyph : m_glyphs)
        if (glyph.advance == 0 && glyph.coverage.empty())
            glyph.advance = fallbackAdvance;

    FontMetrics& m = m_metrics;
    m.ascent = ascent;
    m.descent = descent;
    m.height = m.ascent + m.descent;
    // The dialog base unit across: the mean width of the 52 letters, rounded.
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    m.averageWidth = (measure(kLetters) / 26 + 1) / 2;
    for (const Glyph& glyph : m_glyphs)
        m.maxWidth = std::max(m.maxWidth, glyph.advance);
    m.fixedPitch = false;
}

const Glyph* GlyphFont::glyph(char32_t c) const { return c < m_glyphs.size() ? &m_glyphs[c] : &drawnOnce(c); }

const Glyph& GlyphFont::drawnOnce(char32_t c) const
{
    std::lock_guard lock(m_mutex);
    std::unique_ptr<Glyph>& kept = m_drawn[c];
    if (!kept) {
        kept = std::make_unique<Glyph>(draw(c));
        // A character the face lacks shows as a question mark, so that the
        // user sees something is there (a name in a script it lacks is not
        // blank); a lacking mark or format character shows as nothing.
        if (kept->advance == 0 && kept->coverage.empty() && CellsOf(c) != 0)
            *kept = m_glyphs['?'];
    }
    return *kept;
}

int GlyphFont::measure(std::string_view text) const
{
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            width += m_glyphs[byte].advance;
            ++i;
            continue;
        }
        const kernel32::Utf8Character c = kernel32::DecodeUtf8(text, i);
        width += glyph(c.value)->advance;
        i += c.length;
    }
    return width;
}

} // namespace zx::display
