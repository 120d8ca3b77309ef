#pragma once
// The view's table of process names. The capture worker looks names up while
// the user-interface thread may replace the whole table (the process filter
// confirmed during a capture); a lookup copies the name out under the lock,
// and a replacement swaps the table at once, so the worker sees either the
// old table or the new one, never a half-filled one.
#include <mutex>

#include "platform/afx/afx.h"
#include "process/ProcessNameMap.h"

class CProcessNameTable {
public:
    // The empty text when the id has no entry.
    CString Lookup(DWORD processId) const
    {
        std::lock_guard lock(m_mutex);
        CString name;
        m_names.Lookup(processId, name);
        return name;
    }

    // The same into name, which keeps its storage; emptied when the id has
    // no entry.
    void Lookup(DWORD processId, CString& name) const
    {
        std::lock_guard lock(m_mutex);
        if (!m_names.Lookup(processId, name))
            name.Empty();
    }

    void ReplaceAll(ProcessNameMap names)
    {
        std::lock_guard lock(m_mutex);
        m_names = std::move(names);
    }

    ProcessNameMap Copy() const
    {
        std::lock_guard lock(m_mutex);
        return m_names;
    }

    INT_PTR GetCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_names.GetCount();
    }

private:
    mutable std::mutex m_mutex;
    ProcessNameMap m_names;
};
