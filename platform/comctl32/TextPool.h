#pragma once
// Texts that repeat across a list's rows, each held once and named by a
// small number: image names, function names, and the shapes that numeric
// cells leave when their numbers are taken out ("\0:\0.\0'\0").
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zx::comctl32 {

class TextPool {
public:
    // Longer texts are rarely repeated; they stay with their rows. A run
    // around the holes fits a byte.
    static constexpr size_t kMaxLength = 64;
    static constexpr std::uint32_t kMaxTexts = 1u << 16;

    // The text's number, adding it when new; nothing when too long or full.
    std::optional<std::uint32_t> intern(std::string_view text);
    std::string_view text(std::uint32_t id) const { return m_entries[id].text; }
    // How many '\0' (places of numbers) the text holds.
    int holes(std::uint32_t id) const { return m_entries[id].holes; }
    // The lengths of the runs of characters around its holes, holes() + 1
    // of them (an empty run before, between or after holes is 0).
    const std::uint8_t* runs(std::uint32_t id) const { return m_runs.data() + m_entries[id].firstRun; }
    void clear();
    size_t bytesHeld() const;

private:
    // What a reader asks for by number, in one flat table: the characters
    // stay in m_texts.
    struct Entry {
        std::string_view text;
        std::uint8_t holes;
        std::uint32_t firstRun; // in m_runs
    };
    std::deque<std::string> m_texts; // a deque: the views point into them
    std::vector<Entry> m_entries;
    std::vector<std::uint8_t> m_runs; // each entry's runs, one after the other
    std::unordered_map<std::string_view, std::uint32_t> m_ids;
};

} // namespace zx::comctl32
