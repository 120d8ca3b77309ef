/*
 * Stores each distinct text once and hands out its index as a number. intern() also records the
 * run lengths between '\0' characters, so readers need not scan the text again. Numbers and views
 * hold until clear().
 */
#include "platform/comctl32/TextPool.h"

#include <algorithm>

namespace zx::comctl32 {

static_assert(TextPool::kMaxLength <= 255, "a run's length is a byte");

std::optional<std::uint32_t> TextPool::intern(std::string_view text)
{
    if (text.size() > kMaxLength)
        return std::nullopt;
    if (auto it = m_ids.find(text); it != m_ids.end())
        return it->second;
    if (m_texts.size() >= kMaxTexts)
        return std::nullopt;
    const auto id = static_cast<std::uint32_t>(m_texts.size());
    // The map key and the entry must view this stored copy, because the caller's characters may
    // not outlive the call; growing the deque at its end doesn't move it.
    const std::string& stored = m_texts.emplace_back(text);
    const auto firstRun = static_cast<std::uint32_t>(m_runs.size());
    std::uint8_t run = 0;
    for (const char c : stored) {
        if (c != '\0') {
            ++run;
            continue;
        }
        // "\0:\0" gives runs 0, 1, 0 and so two holes.
        m_runs.push_back(run);
        run = 0;
    }
    m_runs.push_back(run);
    m_entries.push_back({stored, static_cast<std::uint8_t>(m_runs.size() - firstRun - 1), firstRun});
    m_ids.emplace(stored, id);
    return id;
}

void TextPool::clear()
{
    // The map goes first, as its keys point into m_texts. Swapping with empty containers also
    // gives up their capacity.
    std::unordered_map<std::string_view, std::uint32_t>().swap(m_ids);
    std::vector<Entry>().swap(m_entries);
    std::vector<std::uint8_t>().swap(m_runs);
    std::deque<std::string>().swap(m_texts);
}

size_t TextPool::bytesHeld() const
{
    if (m_texts.empty())
        return 0;
    size_t bytes = m_ids.bucket_count() * sizeof(void*) + m_entries.capacity() * sizeof(Entry) + m_runs.capacity();
    // A map node, a deque slot and the characters beyond the short-string buffer.
    for (const std::string& text : m_texts)
        bytes += sizeof(std::string) + 2 * sizeof(void*) + sizeof(std::string_view) + sizeof(std::uint32_t) +
                 (text.capacity() > 15 ? text.capacity() + 1 : 0);
    return bytes;
}

} // namespace zx::comctl32
