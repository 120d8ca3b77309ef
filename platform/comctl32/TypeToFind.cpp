/*
 * Gathers typed characters into a search text and looks for a label beginning with it, going round
 * the list once from the focused item.
 */
#include "platform/comctl32/TypeToFind.h"

#include <algorithm>

#include "platform/comctl32/ListModel.h"

namespace zx::comctl32 {

void TypeToFind::type(char ch, DWORD now)
{
    // Unsigned difference: right across the clock's wrap too.
    if (m_text.empty() || now - m_lastTyped > kTypeToFindPauseMs)
        m_text.clear();
    m_text += ch;
    m_lastTyped = now;
}

bool TypeToFind::steps() const
{
    // Each character is compared with the first through CompareLabels, so a repeat is judged by
    // the same rule as a label match.
    return !m_text.empty() && std::all_of(m_text.begin(), m_text.end(), [&](char c) {
        return CompareLabels(std::string_view(&c, 1), std::string_view(m_text.data(), 1)) == 0;
    });
}

int FindTypedLabel(const TypeToFind& search, int count, int focused, const std::function<std::string(int)>& label)
{
    if (count <= 0 || search.text().empty())
        return -1;
    const bool steps = search.steps();
    const std::string_view wanted = steps ? std::string_view(search.text()).substr(0, 1) : search.text();
    // Stepping from item 3 of 5 tries 4, 0, 1, 2 and finally 3 itself, so a sole match stays
    // selected.
    const int from = focused < 0 ? 0 : steps ? focused + 1 : focused;
    for (int step = 0; step < count; ++step) {
        const int i = (from + step) % count;
        const std::string text = label(i);
        if (text.size() >= wanted.size() && CompareLabels(std::string_view(text).substr(0, wanted.size()), wanted) == 0)
            return i;
    }
    return -1;
}

} // namespace zx::comctl32
