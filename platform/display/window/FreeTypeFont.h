#pragma once
// A proportional font of pixels: a font family found through fontconfig,
// rendered by FreeType with hinting, every character of single-byte text
// (read as Latin-1) drawn once and kept, so measuring and drawing are
// lookups and the font may be shared by threads.
#include <array>
#include <memory>
#include <string>

#include "platform/display/Font.h"

namespace zx::display {

struct FontRequest {
    std::string family;
    int points = 0;
    int dotsPerInch = 96;
};

class FreeTypeFont final : public Font {
public:
    // Null when no font file can be found or read; `why` then says what failed.
    static std::unique_ptr<FreeTypeFont> open(const FontRequest& request, std::string& why);

    FontMetrics metrics() const override { return m_metrics; }
    int measure(std::string_view text) const override;
    const Glyph* glyph(unsigned char c) const override { return &m_glyphs[c]; }
    // The file fontconfig chose, to say which font stands in.
    const std::string& file() const { return m_file; }

private:
    FreeTypeFont() = default;

    std::array<Glyph, 256> m_glyphs;
    FontMetrics m_metrics;
    std::string m_file;
};

// The font the program's dialogs and windows are laid out for, with a free
// font of the same measures standing in for it.
FontRequest SystemFontRequest();

} // namespace zx::display
