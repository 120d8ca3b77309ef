/*
 * Carries out slicing, searching, case changes, trimming, formatting and resource loading on the
 * std::string in m_text. Slices return new strings, searches return an index or -1, and the rest
 * work in place. Writing through GetBuffer must be followed by ReleaseBuffer, which brings the
 * stored length back in line with what was written.
 */
#include "platform/afx/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/kernel32/Resources.h"

namespace {
// Negative values are caught before the cast, which would turn -1 into a huge size.
size_t Clamp(int value, size_t upper)
{
    if (value < 0)
        return 0;
    return std::min(static_cast<size_t>(value), upper);
}
} // namespace

CString CString::Left(int count) const
{
    return CString(std::string_view(m_text).substr(0, Clamp(count, m_text.size())));
}

// For "abcde", Right(2) starts at 5 - 2 = 3 and gives "de"; Right(9) is clamped to 5 and gives the
// whole string.
CString CString::Right(int count) const
{
    size_t n = Clamp(count, m_text.size());
    return CString(std::string_view(m_text).substr(m_text.size() - n));
}

CString CString::Mid(int first) const { return CString(std::string_view(m_text).substr(Clamp(first, m_text.size()))); }

CString CString::Mid(int first, int count) const
{
    size_t start = Clamp(first, m_text.size());
    // The count is limited to what is left after start: Mid(3, 10) of "abcde" takes 2 characters,
    // "de".
    return CString(std::string_view(m_text).substr(start, Clamp(count, m_text.size() - start)));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || static_cast<size_t>(start) > m_text.size())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub, int start) const
{
    // A start equal to the length is allowed; only an empty sub can be found there.
    if (sub == nullptr || start < 0 || static_cast<size_t>(start) > m_text.size())
        return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper()
{
    // The cast matters: toupper is undefined for negative values, which characters above 127 have
    // where char is signed.
    for (char& c : m_text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower()
{
    for (char& c : m_text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft()
{
    // If all is white space, first is the end and the whole text is erased.
    auto first = std::find_if(m_text.begin(), m_text.end(), [](unsigned char c) { return !std::isspace(c); });
    m_text.erase(m_text.begin(), first);
}

void CString::TrimRight()
{
    while (!m_text.empty() && std::isspace(static_cast<unsigned char>(m_text.back())))
        m_text.pop_back();
}

// A null argument compares as an empty string.
int CString::Compare(LPCSTR other) const { return std::strcmp(m_text.c_str(), other ? other : ""); }

int CString::CompareNoCase(LPCSTR other) const { return strcasecmp(m_text.c_str(), other ? other : ""); }

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed < 0) {
        m_text.clear();
    } else {
        // For "%d" with 125, needed is 3; the second pass gets 4, counting the terminator.
        // Formatting into a separate string keeps arguments that point into m_text valid until the
        // end.
        std::string text(static_cast<size_t>(needed), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, again);
        m_text = std::move(text);
    }
    va_end(again);
}

// Only ever lengthens the text, filling with zeros. The pointer holds until the string is next
// changed.
LPTSTR CString::GetBuffer(int minLength)
{
    if (minLength > 0 && static_cast<size_t>(minLength) > m_text.size())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

LPTSTR CString::GetBufferSetLength(int length)
{
    m_text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        m_text.resize(std::strlen(m_text.c_str()));
    } else {
        // An explicit length can shorten the text but not extend it.
        m_text.resize(std::min(static_cast<size_t>(newLength), m_text.size()));
    }
}

BOOL CString::LoadString(UINT id)
{
    // Ids over 16 bits are refused, because the cast would turn 0x10001 into 1 and find another
    // string.
    const char* text = id <= 0xFFFF ? zx::res::FindString(static_cast<WORD>(id)) : nullptr;
    m_text = text ? text : "";
    return text != nullptr;
}
