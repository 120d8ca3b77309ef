#pragma once
// The state of a single-line edit field, without a window: its text
// (UTF-8), the caret and the selection (from the anchor to the caret), the
// length limit, and the first character shown. Positions and the limit
// count bytes, as an ANSI edit field's messages do, but every position the
// model takes on lies between two characters: the caret and the selection
// move, and text is cut, by whole characters.
#include <functional>
#include <string>
#include <string_view>

namespace zx::user32 {

// How wide a character (its bytes) is on the field, in the field's units
// (pixels: a cell's on a terminal, the font's advance on a window); at
// least one.
using WidthOf = std::function<int(std::string_view character)>;

class EditModel {
public:
    const std::string& text() const { return m_text; }
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    int selectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    int selectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    bool hasSelection() const { return m_caret != m_anchor; }
    int length() const { return static_cast<int>(m_text.size()); }

    // The text is cut at the limit; the caret goes to its start.
    void setText(std::string_view text);
    // start -1 takes the selection away (the caret stays); end -1 (or past
    // the text) means the end. The caret goes to `end`.
    void setSelection(int start, int end);
    void selectAll() { setSelection(0, -1); }
    // Moves the caret (to the start of the character `position` falls in);
    // with extend the anchor stays, so the selection grows or shrinks.
    void moveTo(int position, bool extend);
    // One character back or on.
    void moveLeft(bool extend);
    void moveRight(bool extend);
    // Where the character before or after a position starts.
    int previousPosition(int position) const;
    int nextPosition(int position) const;

    // Replaces the selection with the printable characters of text, as many
    // whole characters as the limit leaves room for. True when the text changed.
    bool insert(std::string_view text);
    // One byte of typed text, as a multi-byte code page delivers it: the
    // bytes of a character are held until it is whole, then inserted. A
    // byte that cannot continue what is held drops it.
    bool type(char byte);
    // The selection, else the character before (backspace) or after the caret.
    bool backspace();
    bool deleteForward();

    // 0 means no limit.
    void setLimit(int limit);
    int limit() const { return m_limit; }

    // The first character shown in a field `visible` units wide, moved the
    // least that keeps the caret, `caretWidth` units from where it stands,
    // in view. Without `width` every character is one unit wide.
    int scroll() const { return m_scroll; }
    void keepCaretVisible(int visible, const WidthOf& width = {}, int caretWidth = 1);
    // Where a position stands, in units from the first character shown
    // (negative before it).
    int offsetOf(int position, const WidthOf& width = {}) const;
    // The position nearest to an offset from the first character shown: a
    // point on the left half of a character stands before it, on the right
    // half after it.
    int positionAt(int offset, const WidthOf& width = {}) const;
    // The width of the character at a position (1 past the end).
    int widthAt(int position, const WidthOf& width) const;

private:
    bool eraseSelection();
    // The nearest character start at or before a position inside the text.
    int snapped(int position) const;

    std::string m_text;
    int m_caret = 0;
    int m_anchor = 0;
    int m_limit = 0;
    int m_scroll = 0;
    std::string m_typing; // the bytes of a character typed so far
};

} // namespace zx::user32
