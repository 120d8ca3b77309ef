/*
 * Turns the per-call counters into the -c table. Total and CountOf read the map that Count fills,
 * and Table sorts a copy of it, so counting can go on after a table was made.
 */
#include "CallSummary.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "capture/TraceCells.h"

unsigned long long CallSummary::Total() const
{
    unsigned long long total = 0;
    for (const auto& [callNumber, count] : m_counts)
        total += count;
    return total;
}

unsigned long long CallSummary::CountOf(WORD callNumber) const
{
    // A lookup with find adds no zero entry, which would otherwise show up as a row in Table.
    auto found = m_counts.find(callNumber);
    return found == m_counts.end() ? 0 : found->second;
}

std::string CallSummary::Table(const ServiceAddressTable& serviceAddresses,
                               const FunctionNameTable& functionNames) const
{
    std::vector<std::pair<WORD, unsigned long long>> rows(m_counts.begin(), m_counts.end());
    // The map hands over its rows in ascending call number, and a stable sort keeps that order
    // among equal counts, so the same counts give the same table.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const unsigned long long total = Total();
    const char* const rule = "------- ------------ ----- ------------------------------\n";
    std::string table = "% calls        calls  call function\n";
    table += rule;
    char line[512];
    for (const auto& [callNumber, count] : rows) {
        // Total can't be zero here: a row exists only after Count raised it to at least 1. Three
        // calls out of four give 75.00.
        const double share = 100.0 * static_cast<double>(count) / static_cast<double>(total);
        const std::string& name = FunctionNameOf(callNumber, serviceAddresses, functionNames);
        std::snprintf(line, sizeof line, "%7.2f %12llu %5u%s%s\n", share, count, static_cast<unsigned>(callNumber),
                      name.empty() ? "" : " ", name.c_str());
        table += line;
    }
    table += rule;
    std::snprintf(line, sizeof line, "%7.2f %12llu       total\n", total == 0 ? 0.0 : 100.0, total);
    table += line;
    return table;
}
