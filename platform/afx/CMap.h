#pragma once
// The framework's associative container. Iteration goes through an opaque
// POSITION: GetStartPosition, then GetNextAssoc until it yields null. A
// position stays valid until the map is changed.
#include <unordered_map>

#include "platform/kernel32/WinTypes.h"

struct __POSITION {};
using POSITION = __POSITION*;

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_entries.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_entries.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return FALSE;
        value = it->second;
        return TRUE;
    }
    // Adds a default value when the key is new.
    VALUE& operator[](ARG_KEY key) { return m_entries[key]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_entries[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_entries.erase(key) != 0; }
    void RemoveAll() { m_entries.clear(); }

    POSITION GetStartPosition() const { return ToPosition(m_entries.begin()); }
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
    {
        auto* entry = reinterpret_cast<const Entry*>(position);
        key = entry->first;
        value = entry->second;
        auto it = m_entries.find(entry->first);
        position = ToPosition(++it);
    }

private:
    using Map = std::unordered_map<KEY, VALUE>;
    using Entry = typename Map::value_type;

    POSITION ToPosition(typename Map::const_iterator it) const
    {
        if (it == m_entries.end())
            return nullptr;
        return reinterpret_cast<POSITION>(const_cast<Entry*>(&*it));
    }

    Map m_entries;
};
