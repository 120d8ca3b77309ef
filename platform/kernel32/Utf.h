#pragma once
// UTF-8 and UTF-16 conversion for the layer's insides. Ill-formed input
// (stray bytes, unpaired surrogates) becomes U+FFFD, one per offending unit,
// unless the caller asks to be told.
#include <optional>
#include <string>
#include <string_view>

namespace zx::kernel32 {

// nullopt only when strict and the input is ill-formed.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text, bool strict = false);
std::optional<std::string> Utf16ToUtf8(std::u16string_view text, bool strict = false);

} // namespace zx::kernel32
