#pragma once
// The window's font: a font family found through fontconfig, its glyphs
// drawn by FreeType with hinting.
#include <memory>
#include <string>

#include "platform/display/GlyphFont.h"

namespace zx::display {

struct FontRequest {
    std::string family;
    int points = 0;
    int dotsPerInch = 96;
};

class FreeTypeFont final : public GlyphFont {
public:
    // Null when no font file can be found or read; `why` then says what failed.
    static std::unique_ptr<FreeTypeFont> open(const FontRequest& request, std::string& why);

    ~FreeTypeFont() override;
    // The file fontconfig chose, to say which font stands in.
    const std::string& file() const { return m_file; }

private:
    struct Face;
    FreeTypeFont();
    Glyph draw(char32_t c) const override;

    std::string m_file;
    // Stays open for the characters drawn later, under the font's lock.
    std::unique_ptr<Face> m_face;
};

// The font the program's dialogs and windows are laid out for, with a free
// font of the same measures standing in for it.
FontRequest SystemFontRequest();

} // namespace zx::display
