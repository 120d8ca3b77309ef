/*
 * Converts between UTF-8 and UTF-16 by way of single code points. Each direction decodes one
 * character, or substitutes U+FFFD for a bad unit, and passes the value to the append helper for
 * the other encoding. In strict mode the first bad unit ends the conversion with nullopt, and the
 * partial output is discarded.
 */
#include "platform/kernel32/Utf.h"

namespace zx::kernel32 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one well-formed sequence at text[i]; returns its length, or 0 when
// the bytes there are not one (overlong forms, encoded surrogates and values
// above U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& out)
{
    // The caller must ensure that i is inside text. On failure out is left unset.
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t value;
    // Smallest value that needs this many bytes; anything below it is an overlong form. C0 80
    // decodes to 0, under 0x80, and is rejected.
    char32_t smallest;
    if (lead < 0x80)
        return out = lead, 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1F, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0F, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07, smallest = 0x10000;
    else
        return 0;
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it.
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        auto byte = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(byte))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    out = value;
    return length;
}

void AppendUtf16(std::u16string& out, char32_t value)
{
    if (value < 0x10000) {
        out.push_back(static_cast<char16_t>(value));
        return;
    }
    // Leaves at most 20 bits, ten for each surrogate. U+1F600 becomes 0xF600, split into 0x3D and
    // 0x200, giving D83D DE00.
    value -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
}

// Picks the shortest form for the value and does not check it, so callers must pass no surrogates.
void AppendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

} // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, bool strict)
{
    std::u16string out;
    // Enough for the whole result, since no input byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t value;
        std::size_t length = DecodeUtf8(text, i, value);
        if (length == 0) {
            if (strict)
                return std::nullopt;
            value = kReplacement;
            // Only one byte is skipped, so decoding resumes at the very next one: 61 FF 62 keeps
            // both letters, and a cut-off E2 82 yields two replacements.
            length = 1;
        }
        AppendUtf16(out, value);
        i += length;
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
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and the extra increment skips the second half.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (high || low) {
            if (strict)
                return std::nullopt;
            // Only the unpaired surrogate is consumed; the unit after it is still converted
            // normally.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace zx::kernel32
