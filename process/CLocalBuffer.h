#pragma once
// A working buffer from LocalAlloc (fixed, uninitialised), freed on every
// way out of the function that takes it.
#include "platform/windows.h"

class CLocalBuffer {
public:
    explicit CLocalBuffer(SIZE_T bytes) : m_memory(LocalAlloc(LMEM_FIXED, bytes)) {}
    ~CLocalBuffer()
    {
        if (m_memory != NULL)
            LocalFree(m_memory);
    }
    CLocalBuffer(const CLocalBuffer&) = delete;
    CLocalBuffer& operator=(const CLocalBuffer&) = delete;

    // NULL when the allocation failed; the last error then says why.
    template <class T>
    T* Get() const
    {
        return static_cast<T*>(m_memory);
    }

private:
    HLOCAL m_memory;
};
