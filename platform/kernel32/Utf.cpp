/*
 * Converts text in one pass, a character at a time, between UTF-8 and UTF-16. DecodeUtf8 and
 * AppendUtf8 do the byte work; surrogate pairs are split and joined here. In strict mode the first
 * ill-formed character ends the conversion and the part already converted is dropped.
 */
#include "platform/kernel32/Utf.h"

#include "platform/kernel32/Utf8.h"

namespace zx::kernel32 {
namespace {

void AppendUtf16(std::u16string& out, char32_t value)
{
    if (value < 0x10000) {
        out.push_back(static_cast<char16_t>(value));
        return;
    }
    // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
    value -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
}

} // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, bool strict)
{
    std::u16string out;
    // Enough without regrowing: no character takes more UTF-16 units than UTF-8 bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character c = DecodeUtf8(text, i);
        if (!c.wellFormed && strict)
            return std::nullopt;
        AppendUtf16(out, c.value);
        i += c.length;
    }
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text, bool strict)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half was used with the high one.
            ++i;
        } else if (high || low) {
            if (strict)
                return std::nullopt;
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace zx::kernel32
