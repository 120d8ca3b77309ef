/*
 * Implements the resizing operations of a word array over a std::vector. Negative indexes and
 * useless counts are ignored or clamped, and writing or inserting past the end first fills the gap
 * with zeros.
 */
#include "platform/afx/CWordArray.h"

#include <algorithm>

void CWordArray::SetSize(INT_PTR newSize, INT_PTR)
{
    m_words.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0, 0);
}

INT_PTR CWordArray::Add(WORD word)
{
    m_words.push_back(word);
    // The new word is last, so the upper bound is its index.
    return GetUpperBound();
}

void CWordArray::SetAtGrow(INT_PTR index, WORD word)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_words.size())
        m_words.resize(static_cast<size_t>(index) + 1, 0);
    m_words[static_cast<size_t>(index)] = word;
}

void CWordArray::RemoveAt(INT_PTR index, INT_PTR count)
{
    if (index < 0 || count <= 0 || static_cast<size_t>(index) >= m_words.size())
        return;
    // Clamps the end: removing 5 words at index 3 of 6 erases indexes 3 to 5.
    size_t last = std::min(m_words.size(), static_cast<size_t>(index + count));
    m_words.erase(m_words.begin() + index, m_words.begin() + static_cast<std::ptrdiff_t>(last));
}

void CWordArray::InsertAt(INT_PTR index, WORD word, INT_PTR count)
{
    if (index < 0 || count <= 0)
        return;
    // Inserting at index 5 into 3 words pads with two zeros first.
    if (static_cast<size_t>(index) > m_words.size())
        m_words.resize(static_cast<size_t>(index), 0);
    m_words.insert(m_words.begin() + index, static_cast<size_t>(count), word);
}

INT_PTR CWordArray::Append(const CWordArray& source)
{
    INT_PTR first = GetSize();
    m_words.insert(m_words.end(), source.m_words.begin(), source.m_words.end());
    return first;
}
