#pragma once
// A proportional font of pixels over a face that draws glyphs: Latin-1 is
// drawn once at the start, so measuring and drawing it are lookups; any
// other character is drawn the first time it is asked for and kept. Threads
// may share the font.
#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/display/Font.h"

namespace zx::display {

class GlyphFont : public Font {
public:
    FontMetrics metrics() const override { return m_metrics; }
    int measure(std::string_view text) const override;
    const Glyph* glyph(char32_t c) const override;

protected:
    GlyphFont() = default;
    // The picture of a character, empty and without an advance where the
    // face lacks it. Past Latin-1 it is called under the font's lock.
    virtual Glyph draw(char32_t c) const = 0;
    // Once, before the font is used: draws Latin-1 and works out the
    // metrics, with the face's ascent and descent in pixels.
    void drawLatin1(int ascent, int descent);

private:
    const Glyph& drawnOnce(char32_t c) const;

    std::array<Glyph, 256> m_glyphs;
    FontMetrics m_metrics;
    // What was drawn past Latin-1 is the lock's; a kept glyph never moves.
    mutable std::mutex m_mutex;
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_drawn;
};

} // namespace zx::display
