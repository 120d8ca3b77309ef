/*
 * Loads a font once and turns it into a table of 256 glyphs. FreeTypeFont::open asks fontconfig
 * for a file, lets FreeType render each byte value from it, fills in missing widths and then
 * derives the metrics from the finished table, so these steps can't be reordered. Face and library
 * are closed before it returns; the object keeps only pixels and numbers, which measure looks up.
 */
#include "platform/display/window/FreeTypeFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace zx::display {
namespace {

// Free families whose letters measure as the dialogs' font does, best first;
// fontconfig takes the first one installed, else its own sans serif.
constexpr const char* kStandIns[] = {"Liberation Sans", "Arimo", "DejaVu Sans", "sans-serif"};

std::string FindFontFile(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    for (const char* standIn : kStandIns)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(standIn));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch, which expects a pattern with the
    // configuration's rules and the defaults filled in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to match, so it is copied into the string before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// FreeType measures in 64ths of a pixel: 640 gives 10, and 641 already gives 11.
int RoundUp26_6(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

Glyph RenderGlyph(FT_Face face, unsigned char c)
{
    Glyph glyph;
    // Single-byte text is Latin-1: the byte is the code point.
    FT_UInt index = FT_Get_Char_Index(face, c);
    // The tests run in order and stop at the first failure, so rendering happens only after a
    // successful load. The glyph returned here is left unfilled, which open later detects by its
    // zero advance and empty coverage.
    if (c < 0x20 || index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    // The slot belongs to the face and is overwritten by the next load, so everything needed is
    // copied out here.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // The advance is in 64ths of a pixel as well, but rounded to the nearest: 450 gives 7.
    glyph.advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    // Rows in FreeType's buffer lie pitch bytes apart, which can be more than the width; copying
    // row by row packs them without gaps.
    for (int y = 0; y < glyph.height; ++y)
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
    return glyph;
}

} // namespace

// 8 points at 96 dots per inch is 8 * 96 / 72, about 10.7 pixels to the em.
FontRequest SystemFontRequest() { return {"MS Sans Serif", 8, 96}; }

std::unique_ptr<FreeTypeFont> FreeTypeFont::open(const FontRequest& request, std::string& why)
{
    if (!FcInit()) {
        why = "fontconfig could not be set up";
        return nullptr;
    }
    std::string file = FindFontFile(request.family);
    // Nothing else asks fontconfig anything: what it holds goes now.
    FcFini();
    if (file.empty()) {
        why = "no font was found for \"" + request.family + "\"";
        return nullptr;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        why = "FreeType could not be set up";
        return nullptr;
    }
    FT_Face face = nullptr;
    // The size is given in 64ths of a point, so 8 points is 512; the width of 0 means the same as
    // the height.
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, request.points * 64, request.dotsPerInch, request.dotsPerInch) != 0) {
        // The face exists only if opening worked and setting the size failed. It has to go before
        // the library that owns it.
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        why = "the font file " + file + " could not be read";
        return nullptr;
    }
    std::unique_ptr<FreeTypeFont> font(new FreeTypeFont());
    font->m_file = file;
    for (int c = 0; c < 256; ++c)
        font->m_glyphs[c] = RenderGlyph(face, static_cast<unsigned char>(c));
    // Characters the font lacks, control characters among them, take the
    // room of a question mark so that every character measures something.
    const int fallback = std::max(font->m_glyphs['?'].advance, 1);
    // A space has no pixels but does have an advance, so it keeps its own width. This must precede
    // the measuring below.
    for (Glyph& glyph : font->m_glyphs)
        if (glyph.advance == 0 && glyph.coverage.empty())
            glyph.advance = fallback;

    FontMetrics& m = font->m_metrics;
    m.ascent = RoundUp26_6(face->size->metrics.ascender);
    // FreeType gives the descender as negative below the baseline, so it is negated before
    // rounding up: -150 becomes 150 and then 3 pixels.
    m.descent = RoundUp26_6(-face->size->metrics.descender);
    m.height = m.ascent + m.descent;
    // The dialog base unit across: the mean width of the 52 letters, rounded.
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Dividing by 26 gives twice the mean, and adding 1 before halving rounds it. A total of 310
    // gives 11, then 12 / 2 = 6, for a true mean of 5.96.
    m.averageWidth = (font->measure(kLetters) / 26 + 1) / 2;
    for (const Glyph& glyph : font->m_glyphs)
        m.maxWidth = std::max(m.maxWidth, glyph.advance);
    m.fixedPitch = false;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return font;
}

int FreeTypeFont::measure(std::string_view text) const
{
    int width = 0;
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    // Widths are plain sums, with no kerning.
    for (char c : text)
        width += m_glyphs[static_cast<unsigned char>(c)].advance;
    return width;
}

} // namespace zx::display
