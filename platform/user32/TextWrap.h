#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zx::user32 {

// Lines of a text as drawn in `width` pixels: broken at its own line ends,
// then at the last blank that keeps a line within the width (a word wider
// than the width is cut). CR is dropped; trailing empty lines too.
std::vector<std::string> WrapText(std::string_view text, int width,
                                  const std::function<int(std::string_view)>& measure);

} // namespace zx::user32
