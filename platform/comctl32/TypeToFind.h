#pragma once
// Finding a list item by typing the first letters of its label. Typed
// characters gather into one search text until the user pauses; a letter
// typed over and over steps through the items starting with it. Pure,
// tested without windows.
#include <functional>
#include <string>
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::comctl32 {

// A pause longer than this starts a new search.
constexpr DWORD kTypeToFindPauseMs = 1000;

class TypeToFind {
public:
    // Adds a character typed at `now` (milliseconds, GetTickCount's clock).
    void type(char ch, DWORD now);
    const std::string& text() const { return m_text; }
    // One character, or the same one repeated: the search steps on from the
    // focused item instead of starting at it.
    bool steps() const;

private:
    std::string m_text;
    DWORD m_lastTyped = 0;
};

// The item the search text selects among `count` items: the first whose
// label starts with the text (case-insensitive), looking from the focused
// item on (after it, when the search steps) and round to the top; a
// stepping search matches the letter alone. -1 when none does.
int FindTypedLabel(const TypeToFind& search, int count, int focused, const std::function<std::string(int)>& label);

} // namespace zx::comctl32
