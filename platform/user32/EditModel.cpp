/*
 * Edits a line of UTF-8 text by byte offsets that are kept on character boundaries. Positions from
 * callers are clamped to the text and then snapped back to a character start, so the erasing and
 * moving code can cut without splitting a character. Typed bytes gather in m_typing until a
 * character is whole, then take the same path as other insertions, which replaces the selection.
 * Editing does not touch the scroll position; keepCaretVisible brings it up to date afterwards.
 */
#include "platform/user32/EditModel.h"

#include <algorithm>

#include "platform/kernel32/Utf8.h"

namespace zx::user32 {

namespace {

using zx::kernel32::CharacterStart;
using zx::kernel32::NextCharacter;
using zx::kernel32::PreviousCharacter;

int Clamp(int value, int high) { return std::clamp(value, 0, high); }

int Position(std::size_t offset) { return static_cast<int>(offset); }
std::size_t Offset(int position) { return static_cast<std::size_t>(position); }

// The longest start of the text no longer than `bytes` that ends between two characters.
std::string_view WholeCharacters(std::string_view text, std::size_t bytes)
{
    return bytes >= text.size() ? text : text.substr(0, CharacterStart(text, bytes));
}

} // namespace

int EditModel::snapped(int position) const
{
    return Position(CharacterStart(m_text, Offset(Clamp(position, length()))));
}

int EditModel::previousPosition(int position) const
{
    return Position(PreviousCharacter(m_text, Offset(Clamp(position, length()))));
}

int EditModel::nextPosition(int position) const { return Position(NextCharacter(m_text, Offset(snapped(position)))); }

void EditModel::setText(std::string_view text)
{
    m_text.assign(m_limit > 0 ? WholeCharacters(text, Offset(m_limit)) : text);
    m_caret = m_anchor = 0;
    m_scroll = 0;
    m_typing.clear();
}

void EditModel::setSelection(int start, int end)
{
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    // A start beyond the end is kept as given: the anchor then lies after the caret, and
    // selectionStart and selectionEnd put the two in order.
    m_anchor = snapped(start);
    m_caret = end < 0 ? length() : snapped(end);
}

void EditModel::moveTo(int position, bool extend)
{
    m_caret = snapped(position);
    if (!extend)
        m_anchor = m_caret;
}

void EditModel::moveLeft(bool extend) { moveTo(previousPosition(m_caret), extend); }

void EditModel::moveRight(bool extend) { moveTo(nextPosition(m_caret), extend); }

bool EditModel::eraseSelection()
{
    if (!hasSelection())
        return false;
    const int start = selectionStart();
    m_text.erase(Offset(start), Offset(selectionEnd() - start));
    m_caret = m_anchor = start;
    return true;
}

bool EditModel::insert(std::string_view text)
{
    std::string printable;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            printable += c;
    // Room is counted as if the selection were already gone: with limit 10, length 8 and 3 bytes
    // selected it is 10 - (8 - 3) = 5. This must be worked out before eraseSelection, which
    // collapses the selection.
    const int room =
        m_limit > 0 ? m_limit - (length() - (selectionEnd() - selectionStart())) : static_cast<int>(printable.size());
    printable.resize(WholeCharacters(printable, Offset(std::max(room, 0))).size());
    bool changed = eraseSelection();
    if (printable.empty())
        return changed;
    m_text.insert(Offset(m_caret), printable);
    m_caret += static_cast<int>(printable.size());
    m_anchor = m_caret;
    return true;
}

bool EditModel::type(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    const bool continuation = (value & 0xC0) == 0x80;
    // A byte that starts a character drops an unfinished one, so a broken sequence never holds up
    // the next key.
    if (!continuation || m_typing.empty())
        m_typing.clear();
    if (continuation && m_typing.empty())
        return false; // nothing to continue
    m_typing += byte;
    const std::size_t needed = kernel32::SequenceLength(static_cast<unsigned char>(m_typing.front()));
    if (needed == 0) {
        m_typing.clear();
        return false;
    }
    if (m_typing.size() < needed)
        return false;
    const kernel32::Utf8Character c = kernel32::DecodeUtf8(m_typing, 0);
    // The bytes are moved out after decoding, and m_typing is cleared explicitly because a
    // moved-from string has no guaranteed content.
    const std::string whole = std::move(m_typing);
    m_typing.clear();
    return c.wellFormed && insert(whole);
}

bool EditModel::backspace()
{
    if (eraseSelection())
        return true;
    if (m_caret == 0)
        return false;
    const int start = previousPosition(m_caret);
    m_text.erase(Offset(start), Offset(m_caret - start));
    m_caret = m_anchor = start;
    return true;
}

bool EditModel::deleteForward()
{
    if (eraseSelection())
        return true;
    if (m_caret == length())
        return false;
    m_text.erase(Offset(m_caret), Offset(nextPosition(m_caret) - m_caret));
    return true;
}

void EditModel::setLimit(int limit)
{
    m_limit = std::max(limit, 0);
    if (m_limit > 0 && length() > m_limit) {
        m_text.resize(WholeCharacters(m_text, Offset(m_limit)).size());
        // The shortened text ends between two characters, so taking the smaller value keeps both
        // positions on a boundary.
        m_caret = std::min(m_caret, length());
        m_anchor = std::min(m_anchor, length());
    }
}

int EditModel::widthAt(int position, const WidthOf& width) const
{
    if (position >= length() || !width)
        return 1;
    const std::size_t start = Offset(position);
    const std::string_view character = std::string_view(m_text).substr(start, NextCharacter(m_text, start) - start);
    return std::max(width(character), 1);
}

void EditModel::keepCaretVisible(int visible, const WidthOf& width, int caretWidth)
{
    visible = std::max(visible, 1);
    m_scroll = snapped(m_scroll);
    if (m_caret < m_scroll) {
        m_scroll = m_caret;
        return;
    }
    // The first character that keeps the caret in view: as many before it
    // as fit with it (the caret itself always shows).
    int first = m_caret;
    // Walks back from the caret while characters still fit. With 5 units, a caret 1 wide at 8,
    // characters 1 wide and scroll 0, used reaches 5 at position 4 and the next step would make 6,
    // so scroll becomes 4. Stopping at m_scroll leaves the view alone when the caret is already
    // visible.
    for (int used = std::max(caretWidth, 1); first > m_scroll;) {
        const int before = previousPosition(first);
        used += widthAt(before, width);
        if (used > visible)
            break;
        first = before;
    }
    m_scroll = first;
}

int EditModel::offsetOf(int position, const WidthOf& width) const
{
    const int target = snapped(position);
    int offset = 0;
    // At most one of the two loops runs, depending on which side of the first shown character the
    // target lies.
    for (int p = target; p < m_scroll; p = nextPosition(p))
        offset -= widthAt(p, width);
    for (int p = m_scroll; p < target; p = nextPosition(p))
        offset += widthAt(p, width);
    return offset;
}

int EditModel::positionAt(int offset, const WidthOf& width) const
{
    int p = Clamp(m_scroll, length());
    for (int left = 0; p < length(); p = nextPosition(p)) {
        const int w = widthAt(p, width);
        // Rounding the half up makes a one-unit cell count wholly as its left half. For a width of
        // 8, offsets 0 to 3 stand before the character and 4 to 7 move on. A negative offset gives
        // the first shown position.
        if (offset < left + (w + 1) / 2)
            return p;
        left += w;
    }
    return length();
}

} // namespace zx::user32
