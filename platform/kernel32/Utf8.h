#pragma once
// Reading UTF-8 a character at a time: the one decoder everything that
// draws, measures, cuts or edits text shares, so that they agree on where
// each character starts. An ill-formed or cut sequence is U+FFFD one byte
// long, so every byte belongs to exactly one character.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zx::kernel32 {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Character {
    char32_t value = kReplacementCharacter;
    std::size_t length = 1; // bytes, at least one
    bool wellFormed = false;
};

// The character starting at text[at]; `at` must be inside the text.
// DecodeMultiByteUtf8 is its part past ASCII.
Utf8Character DecodeMultiByteUtf8(std::string_view text, std::size_t at);
inline Utf8Character DecodeUtf8(std::string_view text, std::size_t at)
{
    // ASCII is read here, where the compiler sees it: most text is ASCII.
    const auto lead = static_cast<unsigned char>(text[at]);
    return lead < 0x80 ? Utf8Character{lead, 1, true} : DecodeMultiByteUtf8(text, at);
}

// True when every byte is a character of its own (below 0x80), looked at
// eight bytes at a time: measuring and drawing such text need no decoding.
inline bool IsAscii(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & 0x8080808080808080u)
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// Where the character after the one at `at` starts (the text's size at most).
std::size_t NextCharacter(std::string_view text, std::size_t at);
// Where the character ending at `at` starts (0 at least).
std::size_t PreviousCharacter(std::string_view text, std::size_t at);
// `at` itself when a character starts there, else the start of the one it cuts.
std::size_t CharacterStart(std::string_view text, std::size_t at);
// How many bytes a sequence that starts with this byte takes: 1 for ASCII,
// 2 to 4 for a lead byte, 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead);

void AppendUtf8(std::string& out, char32_t value);

} // namespace zx::kernel32
