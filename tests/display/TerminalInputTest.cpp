#include <gtest/gtest.h>

#include "platform/display/terminal/TerminalInput.h"
#include "tests/display/VirtualKeys.h"

namespace {

using zx::display::InputEvent;
using zx::display::MouseAction;
using zx::display::MouseButton;

// Decoding is independent of the cell size; one the tests can compute with.
constexpr zx::display::PixelSize kCell{8, 16};

// Adds the fixed cell size, so that the tests name only the bytes and whether more may follow. The
// result is the number of bytes consumed.
std::size_t DecodeTerminalInput(std::string_view bytes, bool atEnd, std::vector<InputEvent>& out)
{
    return zx::display::DecodeTerminalInput(bytes, atEnd, kCell, out);
}

// For letters vk is the capital whatever the case of ch, and ch is 0 for keys that produce no
// character, such as the arrows.
InputEvent Key(int vk, char ch, bool shift = false, bool control = false, bool alt = false)
{
    return zx::display::KeyDown(vk, ch, {shift, control, alt});
}

// Column and row count from 0, and the event is placed at the middle of the cell: column 2, row 1
// gives pixel (20, 24).
InputEvent MouseInCell(MouseAction action, MouseButton button, int column, int row, bool shift = false,
                       bool control = false)
{
    return zx::display::Mouse(action, button, column * kCell.width + kCell.width / 2,
                              row * kCell.height + kCell.height / 2, {.shift = shift, .control = control});
}

TEST(TerminalInputTest, SequencesBecomeKeysAndMouseEvents)
{
    struct Case {
        const char* bytes;
        std::vector<InputEvent> events;
    } cases[] = {
        {"a", {Key('A', 'a')}},
        {"Q", {Key('Q', 'Q', true)}},
        {"\x13", {Key('S', 0x13, false, true)}}, // Ctrl+S reaches the program
        {"\x1a", {Key('Z', 0x1a, false, true)}}, // Ctrl+Z too
        {"\x03", {Key('C', 0x03, false, true)}}, // and Ctrl+C
        {"\r", {Key(vk::Return, '\r')}},
        {"\x7f", {Key(vk::Back, '\b')}},
        {"\x1b[A", {Key(vk::Up, 0)}},
        {"\x1b[1;5B", {Key(vk::Down, 0, false, true)}},
        {"\x1b[1;2D", {Key(vk::Left, 0, true)}},
        {"\x1b[5~", {Key(vk::Prior, 0)}},
        {"\x1b[6;5~", {Key(vk::Next, 0, false, true)}},
        {"\x1b[H\x1b[F", {Key(vk::Home, 0), Key(vk::End, 0)}},
        {"\x1bOP", {Key(vk::F1, 0)}},
        {"\x1b[15~", {Key(vk::F5, 0)}},
        {"\x1b[Z", {Key(vk::Tab, '\t', true)}},
        {"\x1bx", {Key('X', 'x', false, false, true)}},
        {"\xc3\xa9", {zx::display::Character('\xc3'), zx::display::Character('\xa9')}}, // text beyond ASCII
        {"\x1b[<0;3;2M", {MouseInCell(MouseAction::Press, MouseButton::Left, 2, 1)}},
        {"\x1b[<2;1;1m", {MouseInCell(MouseAction::Release, MouseButton::Right, 0, 0)}},
        {"\x1b[<32;10;5M", {MouseInCell(MouseAction::Move, MouseButton::Left, 9, 4)}},
        {"\x1b[<35;10;5M", {MouseInCell(MouseAction::Move, MouseButton::None, 9, 4)}},
        {"\x1b[<65;1;1M", {MouseInCell(MouseAction::WheelDown, MouseButton::None, 0, 0)}},
        {"\x1b[<84;1;1M", {MouseInCell(MouseAction::WheelUp, MouseButton::None, 0, 0, true, true)}},
        // Malformed or unknown: dropped, never read as keys.
        {"\x1b[<0;0;1M", {}},
        {"\x1b[<1;2M", {}},
        {"\x1b[99~", {}},
        {"\x1b[<99999999999;1;1M", {}},
        // A cell whose pixel no int holds.
        {"\x1b[<0;1900000000;1M", {}},
        {"\x1b[<0;1;2000000000M", {}},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string_view bytes(c.bytes);
        EXPECT_EQ(DecodeTerminalInput(bytes, true, events), bytes.size()) << c.bytes + 1;
        EXPECT_EQ(events, c.events) << c.bytes + 1;
    }
}

// Every key of the main window's accelerators and menus arrives as a key
// with its modifiers: none is left to the terminal as a signal (Ctrl+C,
// Ctrl+Z, Ctrl+\\) or as flow control (Ctrl+S, Ctrl+Q).
TEST(TerminalInputTest, TheMainWindowsKeysArriveAsKeysWithTheirModifiers)
{
    // The Alt cases write ESC and the letter as two literals because a hex escape takes in every
    // hex digit after it: F joined to \x1b would be read as part of the number.
    struct Case {
        const char* key;
        const char* bytes;
        InputEvent event;
    } cases[] = {
        {"Ctrl+N", "\x0e", Key('N', 0x0e, false, true)},
        {"Ctrl+O", "\x0f", Key('O', 0x0f, false, true)},
        {"Ctrl+S", "\x13", Key('S', 0x13, false, true)},
        {"Ctrl+Q", "\x11", Key('Q', 0x11, false, true)},
        {"Ctrl+Z", "\x1a", Key('Z', 0x1a, false, true)},
        {"Ctrl+X", "\x18", Key('X', 0x18, false, true)},
        {"Ctrl+C", "\x03", Key('C', 0x03, false, true)},
        {"Ctrl+V", "\x16", Key('V', 0x16, false, true)},
        {"Alt+Backspace", "\x1b\x7f", Key(vk::Back, '\b', false, false, true)},
        {"Shift+Delete", "\x1b[3;2~", Key(vk::Delete, 0, true)},
        {"Ctrl+Insert", "\x1b[2;5~", Key(vk::Insert, 0, false, true)},
        {"Shift+Insert", "\x1b[2;2~", Key(vk::Insert, 0, true)},
        {"F6", "\x1b[17~", Key(vk::F6, 0)},
        {"Shift+F6", "\x1b[17;2~", Key(vk::F6, 0, true)},
        {"F10", "\x1b[21~", Key(vk::F10, 0)},
        {"Alt+F",
         "\x1b"
         "f",
         Key('F', 'f', false, false, true)},
        {"Alt+Shift+F",
         "\x1b"
         "F",
         Key('F', 'F', true, false, true)},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string_view bytes(c.bytes);
        EXPECT_EQ(DecodeTerminalInput(bytes, true, events), bytes.size()) << c.key;
        // Exactly one event is expected, so ESC followed by a letter must not come out as Escape
        // and then the letter.
        EXPECT_EQ(events, std::vector<InputEvent>{c.event}) << c.key;
    }
}

TEST(TerminalInputTest, CutOffSequenceWaitsForItsRestUnlessNothingMoreComes)
{
    std::vector<InputEvent> events;
    // Only the "a" is consumed. The four bytes from ESC on could still become a cursor key, so
    // they stay with the caller, who passes them again with what arrives next.
    EXPECT_EQ(DecodeTerminalInput("a\x1b[1;", false, events), 1u);
    EXPECT_EQ(events.size(), 1u);
    events.clear();
    // A single ESC may be the start of a longer sequence, so nothing is reported yet. The same
    // byte with atEnd set is settled below.
    EXPECT_EQ(DecodeTerminalInput("\x1b", false, events), 0u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(DecodeTerminalInput("\x1b", true, events), 1u);
    EXPECT_EQ(events, (std::vector<InputEvent>{Key(vk::Escape, 0x1B)})) << "a lone ESC is the Escape key";
}

} // namespace

namespace {

// The markers ESC[200~ and ESC[201~ enclose the pasted text and yield no events themselves. After
// the closing one, decoding returns to keys, which is why the last x is expected as a key press.
TEST(TerminalInputTest, APasteIsCharactersWithoutKeys)
{
    std::vector<InputEvent> out;
    const std::string_view bytes = "\x1b[200~a\rb\x1b[201~x";
    EXPECT_EQ(DecodeTerminalInput(bytes, false, out), bytes.size());
    const std::vector<InputEvent> expected = {zx::display::Character('a'), zx::display::Character('\r'),
                                              zx::display::Character('b'), Key('X', 'x')};
    EXPECT_EQ(out, expected) << "a pasted line end presses no Enter";

    out.clear();
    const std::string_view cut = "\x1b[200~half";
    // Nothing is consumed although "half" is already readable: the opening marker has to be there
    // again on the next call, or the rest of the paste would be taken for typed keys.
    EXPECT_EQ(DecodeTerminalInput(cut, false, out), 0u) << "the rest of the paste is awaited";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(DecodeTerminalInput(cut, true, out), cut.size());
    // At the end of input the open paste is given out as it stands, one event for each of the four
    // letters, and the marker's six bytes count as consumed.
    EXPECT_EQ(out.size(), 4u);
}

} // namespace
