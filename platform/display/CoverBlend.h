#pragma once
// Text is drawn in one colour over one background almost everywhere: every
// coverage of that pair mixed once, so that a glyph's pixel is a lookup
// instead of three channels mixed.
#include <array>
#include <cstdint>

#include "platform/display/Canvas.h"

namespace zx::display {

class CoverBlend {
public:
    // What Mix(foreground, background, cover) gives for every cover.
    CoverBlend(Rgb foreground, Rgb background);

    Rgb foreground() const { return m_foreground; }
    Rgb background() const { return m_background; }
    // Indexed by cover.
    const Rgb* mixes() const { return m_mixes.data(); }

private:
    Rgb m_foreground;
    Rgb m_background;
    std::array<Rgb, 256> m_mixes;
};

// The blend of the pair, from a few kept by the calling thread.
const CoverBlend& CoverBlendOf(Rgb foreground, Rgb background);

} // namespace zx::display
