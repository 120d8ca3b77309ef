#pragma once
// A growable array of 16-bit words.
#include <vector>

#include "platform/kernel32/WinTypes.h"
#include "platform/afx/CObject.h"

class CWordArray : public CObject {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_words.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_words.empty(); }

    // New elements are zero; growBy is accepted for the framework's shape.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
    INT_PTR Add(WORD word);
    WORD GetAt(INT_PTR index) const { return m_words.at(static_cast<size_t>(index)); }
    void SetAt(INT_PTR index, WORD word) { m_words.at(static_cast<size_t>(index)) = word; }
    // Grows the array when index lies past its end.
    void SetAtGrow(INT_PTR index, WORD word);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);
    void InsertAt(INT_PTR index, WORD word, INT_PTR count = 1);
    void RemoveAll() { m_words.clear(); }
    void Copy(const CWordArray& source) { m_words = source.m_words; }
    INT_PTR Append(const CWordArray& source);

    WORD operator[](INT_PTR index) const { return GetAt(index); }
    WORD& operator[](INT_PTR index) { return m_words.at(static_cast<size_t>(index)); }
    const WORD* GetData() const { return m_words.data(); }
    WORD* GetData() { return m_words.data(); }

private:
    std::vector<WORD> m_words;
};
