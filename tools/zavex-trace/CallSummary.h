#pragma once
// -c: how often each call was made, and its share of all calls, most
// frequent first.
#include <map>
#include <string>

#include "capture/ServiceNameTables.h"

class CallSummary {
public:
    void Count(WORD callNumber) { ++m_counts[callNumber]; }
    unsigned long long Total() const;
    unsigned long long CountOf(WORD callNumber) const;
    // The table, one call a line, then the total.
    std::string Table(const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames) const;

private:
    std::map<WORD, unsigned long long> m_counts;
};
