#include "platform/imagehlp/SymbolTable.h"

#include <algorithm>

namespace zx::imagehlp {
namespace {

// Which of several names at one address a lookup gives: a global name
// before a weak one before a local one. Among equals the last one listed
// wins: the kernel lists a system call's aliases (__do_sys_x, __ia32_sys_x,
// __x64_sys_x) with the entry its call table points at last.
int RankOfType(char type)
{
    switch (type) {
    case 'T':
        return 3;
    case 'W':
    case 'w':
        return 2;
    case 't':
        return 1;
    default:
        return 0;
    }
}

} // namespace

std::optional<SymbolMatch> SymbolTable::findAtOrBelow(DWORD offset) const
{
    auto above = std::upper_bound(m_entries.begin(), m_entries.end(), offset,
                                  [](DWORD value, const Entry& entry) { return value < entry.offset; });
    if (above == m_entries.begin())
        return std::nullopt;
    const Entry& entry = *(above - 1);
    return SymbolMatch{m_recordedBase + entry.offset, offset - entry.offset,
                       std::string_view(m_names).substr(entry.nameStart, entry.nameLength)};
}

void SymbolTableBuilder::add(ULONGLONG address, char type, std::string_view name)
{
    const int rank = RankOfType(type);
    const auto low = static_cast<DWORD>(address);
    if (rank == 0 || low == 0 || name.empty())
        return;
    m_pending.push_back({low, rank, static_cast<DWORD>(m_names.size()), static_cast<DWORD>(name.size())});
    m_names.append(name);
}

SymbolTable SymbolTableBuilder::build() &&
{
    SymbolTable table;
    if (m_pending.empty())
        return table;
    const auto byAddress = [](const Pending& a, const Pending& b) { return a.address < b.address; };
    // The kernel's list comes sorted; files may not.
    if (!std::is_sorted(m_pending.begin(), m_pending.end(), byAddress))
        std::stable_sort(m_pending.begin(), m_pending.end(), byAddress);
    table.m_recordedBase = m_pending.front().address;
    table.m_entries.reserve(m_pending.size());
    for (auto run = m_pending.begin(); run != m_pending.end();) {
        auto chosen = run;
        auto next = run + 1;
        for (; next != m_pending.end() && next->address == run->address; ++next)
            if (next->rank >= chosen->rank)
                chosen = next;
        table.m_entries.push_back({chosen->address - table.m_recordedBase, chosen->nameStart, chosen->nameLength});
        run = next;
    }
    // The names of the aliases not chosen stay in the block; they are few.
    table.m_names = std::move(m_names);
    return table;
}

} // namespace zx::imagehlp
