/*
 * Finds an installed font file through fontconfig and draws its characters with FreeType as 8-bit
 * coverage bitmaps. open() runs the steps in order: look up the file, start FreeType, load and
 * size the face, then draw the Latin-1 glyphs with the line's ascent and descent. A failed step
 * returns null with the reason in why, and the half-built font frees what it had opened. Later
 * draw() calls use the face kept in m_face.
 */
#include "platform/display/window/FreeTypeFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/display/Characters.h"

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
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to match, so it is copied before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Rounds 26.6 fixed point, 64 units to a pixel, up to whole pixels: 705 gives 768 >> 6 = 12.
int RoundUp26_6(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// A control character, one the font lacks or one that fails to render gives a default Glyph.
Glyph RenderGlyph(FT_Face face, char32_t c)
{
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (IsControl(c) || index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    // The face has one slot that the next load overwrites, so the pixels are copied out. Rows are
    // stepped by pitch, which can differ from the width.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
    return glyph;
}

} // namespace

struct FreeTypeFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face()
    {
        // The face goes before the library that owns it; the reverse order would leave a dangling
        // face.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FreeTypeFont::FreeTypeFont() : m_face(std::make_unique<Face>()) {}
FreeTypeFont::~FreeTypeFont() = default;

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
    std::unique_ptr<FreeTypeFont> font(new FreeTypeFont());
    Face& opened = *font->m_face;
    if (FT_Init_FreeType(&opened.library) != 0) {
        why = "FreeType could not be set up";
        return nullptr;
    }
    // The size is in 1/64 point, and width 0 means the same as the height: 8 points is 512, about
    // 10.7 pixels at 96 dots per inch.
    if (FT_New_Face(opened.library, file.c_str(), 0, &opened.face) != 0 ||
        FT_Set_Char_Size(opened.face, 0, request.points * 64, request.dotsPerInch, request.dotsPerInch) != 0) {
        why = "the font file " + file + " could not be read";
        return nullptr;
    }
    font->m_file = file;
    const FT_Size_Metrics& size = opened.face->size->metrics;
    // FreeType's descender is negative below the baseline, so it is negated to give a positive
    // depth.
    font->drawLatin1(RoundUp26_6(size.ascender), RoundUp26_6(-size.descender));
    return font;
}

Glyph FreeTypeFont::draw(char32_t c) const { return RenderGlyph(m_face->face, c); }

} // namespace zx::display
