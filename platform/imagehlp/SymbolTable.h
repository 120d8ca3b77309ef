#pragma once
// One module's symbols as the engine keeps them: the low 32 bits of each
// address, sorted, one name per address, names in one block of text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel32/WinTypes.h"

namespace zx::imagehlp {

struct SymbolMatch {
    DWORD address;      // the symbol's start, low 32 bits
    DWORD displacement; // bytes from that start to the address looked up
    std::string_view name;
};

class SymbolTable {
public:
    // The lowest symbol address: the base the symbols record. 0 when empty.
    DWORD recordedBase() const { return m_recordedBase; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // The symbol at or below recordedBase() + offset.
    std::optional<SymbolMatch> findAtOrBelow(DWORD offset) const;

private:
    friend class SymbolTableBuilder;
    struct Entry {
        DWORD offset; // from m_recordedBase
        DWORD nameStart;
        DWORD nameLength;
    };
    DWORD m_recordedBase = 0;
    std::vector<Entry> m_entries;
    std::string m_names;
};

class SymbolTableBuilder {
public:
    // Keeps code symbols only (types T, t, W, w): data, absolute and per-CPU
    // symbols would name addresses no call goes to. Address 0 is never
    // kept: it is what hidden kernel addresses read as, and what the
    // service table gives for a call number without a function.
    void add(ULONGLONG address, char type, std::string_view name);
    std::size_t added() const { return m_pending.size(); }
    SymbolTable build() &&;

private:
    struct Pending {
        DWORD address;
        int rank;
        DWORD nameStart;
        DWORD nameLength;
    };
    std::vector<Pending> m_pending;
    std::string m_names;
};

} // namespace zx::imagehlp
