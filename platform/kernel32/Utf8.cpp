/*
 * Decodes and encodes single UTF-8 characters and finds where they start. DecodeMultiByteUtf8
 * holds the rules for what is well-formed, and the three functions that move through text ask it,
 * by way of DecodeUtf8, instead of judging whole sequences themselves. That keeps moving forwards
 * and backwards in step, with an ill-formed byte counting as one character.
 */
#include "platform/kernel32/Utf8.h"

#include <algorithm>

namespace zx::kernel32 {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

// Goes by the lead byte's high bits alone: 0xC0 gives 2 and 0xF5 gives 4, though no well-formed
// sequence starts with them.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

Utf8Character DecodeMultiByteUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1, true};
    const std::size_t length = SequenceLength(lead);
    // An empty result is U+FFFD with length 1, so the caller resumes at the very next byte.
    if (length == 0 || text.size() - at < length)
        return {};
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(byte))
            return {};
        value = (value << 6) | (byte & 0x3F);
    }
    // Overlong forms, encoded surrogates and values past U+10FFFF are not characters.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length, true};
}

std::size_t NextCharacter(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    return at + DecodeUtf8(text, at).length;
}

std::size_t PreviousCharacter(std::string_view text, std::size_t at)
{
    at = std::min(at, text.size());
    if (at == 0)
        return 0;
    // The longest well-formed sequence ending here: its lead byte cannot lie
    // inside another character, so reading forwards starts one there too.
    for (std::size_t back = std::min<std::size_t>(4, at); back > 1; --back) {
        const Utf8Character c = DecodeUtf8(text, at - back);
        if (c.wellFormed && c.length == back)
            return at - back;
    }
    return at - 1;
}

std::size_t CharacterStart(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    // A character covers `at` only if it is longer than the step back. In E2 82 AC with at = 2,
    // one step back finds a stray 82 and two find a length of 3, so the start is 0.
    for (std::size_t back = 1; back < 4 && back <= at && IsContinuation(static_cast<unsigned char>(text[at])); ++back) {
        const Utf8Character c = DecodeUtf8(text, at - back);
        if (c.wellFormed && c.length > back)
            return at - back;
    }
    return at;
}

// Encodes the value as it stands; keeping surrogates and values past U+10FFFF out is up to the
// caller.
void AppendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace zx::kernel32
