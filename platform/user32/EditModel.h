#pragma once
// The state of a single-line edit field, without a window: its text, the
// caret and the selection (from the anchor to the caret), the length
// limit, and the first character shown.
#include <string>
#include <string_view>

namespace zx::user32 {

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
    // Moves the caret; with extend the anchor stays, so the selection grows
    // or shrinks.
    void moveTo(int position, bool extend);

    // Replaces the selection with the printable characters of text, as many
    // as the limit leaves room for. True when the text changed.
    bool insert(std::string_view text);
    // The selection, else the character before (backspace) or after the caret.
    bool backspace();
    bool deleteForward();

    // 0 means no limit.
    void setLimit(int limit);
    int limit() const { return m_limit; }

    // The first character shown in a field `visible` characters wide, moved
    // the least that keeps the caret in view (one column is kept for a
    // caret after the last character).
    int scroll() const { return m_scroll; }
    void keepCaretVisible(int visible);
    // The text position shown at a column of the field.
    int positionAtColumn(int column) const;

private:
    bool eraseSelection();

    std::string m_text;
    int m_caret = 0;
    int m_anchor = 0;
    int m_limit = 0;
    int m_scroll = 0;
};

} // namespace zx::user32
