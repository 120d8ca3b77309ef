#pragma once
// A proportional font of pixels: a font family found through fontconfig,
// rendered by FreeType with hinting. Latin-1 is drawn once at the start,
// so measuring and drawing it are lookups; any other character is drawn
// the first time it is asked for and kept. Threads may share the font.
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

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

    ~FreeTypeFont() override;
    FontMetrics metrics() const override { return m_metrics; }
    int measure(std::string_view text) const override;
    const Glyph* glyph(char32_t c) const override;
    // The file fontconfig chose, to say which font stands in.
    const std::string& file() const { return m_file; }

private:
    struct Face;
    FreeTypeFont();
    // A character past Latin-1, drawn on first use.
    const Glyph& drawnOnce(char32_t c) const;

    std::array<Glyph, 256> m_glyphs;
    FontMetrics m_metrics;
    std::string m_file;
    // The face stays open for the characters drawn later; it and what was
    // drawn with it are the lock's. A kept glyph never moves.
    mutable std::mutex m_mutex;
    std::unique_ptr<Face> m_face;
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_drawn;
};

// The font the program's dialogs and windows are laid out for, with a free
// font of the same measures standing in for it.
FontRequest SystemFontRequest();

} // namespace zx::display
