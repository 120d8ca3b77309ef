/*
 * Keeps the text, selection and scroll position of a one-line field consistent through edits.
 * Caret and anchor are byte positions kept between 0 and the text's length; equal values mean no
 * selection. Edits first remove any selection, and the scroll position is brought up to date by
 * keepCaretVisible, which callers run after a change.
 */
#include "platform/user32/EditModel.h"

#include <algorithm>

namespace zx::user32 {

namespace {

int Clamp(int value, int high) { return std::clamp(value, 0, high); }

} // namespace

void EditModel::setText(std::string_view text)
{
    m_text.assign(m_limit > 0 ? text.substr(0, static_cast<std::size_t>(m_limit)) : text);
    m_caret = m_anchor = 0;
    m_scroll = 0;
}

void EditModel::setSelection(int start, int end)
{
    // A negative start collapses the selection onto the caret, and end is ignored.
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    const int endPosition = end < 0 ? length() : Clamp(end, length());
    m_anchor = Clamp(start, length());
    m_caret = endPosition;
}

void EditModel::moveTo(int position, bool extend)
{
    m_caret = Clamp(position, length());
    if (!extend)
        m_anchor = m_caret;
}

bool EditModel::eraseSelection()
{
    if (!hasSelection())
        return false;
    const int start = selectionStart();
    m_text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionEnd() - start));
    m_caret = m_anchor = start;
    return true;
}

bool EditModel::insert(std::string_view text)
{
    std::string printable;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            printable += c;
    // The selection's characters count as free, since they are about to go: with limit 5, text
    // "abcde" and two characters selected, room is 5 - (5 - 2) = 2.
    const int room =
        m_limit > 0 ? m_limit - (length() - (selectionEnd() - selectionStart())) : static_cast<int>(printable.size());
    if (room < static_cast<int>(printable.size()))
        printable.resize(static_cast<std::size_t>(std::max(room, 0)));
    bool changed = eraseSelection();
    // Even with nothing to insert, removing the selection may have changed the text.
    if (printable.empty())
        return changed;
    m_text.insert(static_cast<std::size_t>(m_caret), printable);
    m_caret += static_cast<int>(printable.size());
    m_anchor = m_caret;
    return true;
}

bool EditModel::backspace()
{
    if (eraseSelection())
        return true;
    if (m_caret == 0)
        return false;
    m_text.erase(static_cast<std::size_t>(--m_caret), 1);
    m_anchor = m_caret;
    return true;
}

bool EditModel::deleteForward()
{
    if (eraseSelection())
        return true;
    if (m_caret == length())
        return false;
    m_text.erase(static_cast<std::size_t>(m_caret), 1);
    return true;
}

void EditModel::setLimit(int limit)
{
    m_limit = std::max(limit, 0);
    // Shortening the text must pull the caret and anchor back inside it.
    if (m_limit > 0 && length() > m_limit) {
        m_text.resize(static_cast<std::size_t>(m_limit));
        m_caret = std::min(m_caret, m_limit);
        m_anchor = std::min(m_anchor, m_limit);
    }
}

void EditModel::keepCaretVisible(int visible)
{
    if (visible < 1)
        visible = 1;
    // The text may have become shorter than the old scroll position. With 10 columns, scroll 0 and
    // caret 12, scroll becomes 12 - 10 + 1 = 3, putting the caret in the last column.
    m_scroll = Clamp(m_scroll, length());
    if (m_caret < m_scroll)
        m_scroll = m_caret;
    else if (m_caret >= m_scroll + visible)
        m_scroll = m_caret - visible + 1;
}

int EditModel::positionAtColumn(int column) const { return Clamp(m_scroll + std::max(column, 0), length()); }

} // namespace zx::user32
