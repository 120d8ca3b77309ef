#include "platform/display/CoverBlend.h"

#include <optional>

namespace zx::display {
namespace {

// A row of a list shows a few pairs at most (text, selected text, a bar):
// enough that painting one never mixes a pair again.
constexpr std::size_t kKeptBlends = 8;

struct KeptBlends {
    std::array<std::optional<CoverBlend>, kKeptBlends> blends;
    std::size_t next = 0; // the oldest, replaced first
};

thread_local KeptBlends t_kept;

} // namespace

CoverBlend::CoverBlend(Rgb foreground, Rgb background) : m_foreground(foreground), m_background(background)
{
    for (int cover = 0; cover < 256; ++cover)
        m_mixes[cover] = Mix(foreground, background, cover);
}

const CoverBlend& CoverBlendOf(Rgb foreground, Rgb background)
{
    for (const auto& blend : t_kept.blends)
        if (blend && blend->foreground() == foreground && blend->background() == background)
            return *blend;
    auto& slot = t_kept.blends[t_kept.next];
    t_kept.next = (t_kept.next + 1) % kKeptBlends;
    return slot.emplace(foreground, background);
}

} // namespace zx::display
