#include <gtest/gtest.h>

#include "platform/display/TerminalInput.h"

namespace {

using zx::display::DecodeTerminalInput;
using zx::display::InputEvent;
using zx::display::InputKind;
using zx::display::MouseAction;
using zx::display::MouseButton;

InputEvent Key(int vk, char ch, bool shift = false, bool control = false, bool alt = false)
{
    InputEvent e;
    e.virtualKey = vk;
    e.character = ch;
    e.shift = shift;
    e.control = control;
    e.alt = alt;
    return e;
}

InputEvent Mouse(MouseAction action, MouseButton button, int column, int row, bool shift = false,
                 bool control = false)
{
    InputEvent e;
    e.kind = InputKind::Mouse;
    e.action = action;
    e.button = button;
    e.x = column * 8 + 4;
    e.y = row * 16 + 8;
    e.shift = shift;
    e.control = control;
    return e;
}

TEST(TerminalInputTest, SequencesBecomeKeysAndMouseEvents)
{
    struct Case {
        const char* bytes;
        std::vector<InputEvent> events;
    } cases[] = {
        {"a", {Key('A', 'a')}},
        {"Q", {Key('Q', 'Q', true)}},
        {"\x13", {Key('S', 0x13, false, true)}},  // Ctrl+S reaches the program
        {"\x1a", {Key('Z', 0x1a, false, true)}},  // Ctrl+Z too
        {"\x03", {Key('C', 0x03, false, true)}},  // and Ctrl+C
        {"\r", {Key(0x0D, '\r')}},
        {"\x7f", {Key(0x08, '\b')}},
        {"\x1b[A", {Key(0x26, 0)}},
        {"\x1b[1;5B", {Key(0x28, 0, false, true)}},
        {"\x1b[1;2D", {Key(0x25, 0, true)}},
        {"\x1b[5~", {Key(0x21, 0)}},
        {"\x1b[6;5~", {Key(0x22, 0, false, true)}},
        {"\x1b[H\x1b[F", {Key(0x24, 0), Key(0x23, 0)}},
        {"\x1bOP", {Key(0x70, 0)}},
        {"\x1b[15~", {Key(0x74, 0)}},
        {"\x1b[Z", {Key(0x09, '\t', true)}},
        {"\x1bx", {Key('X', 'x', false, false, true)}},
        {"\x1b[<0;3;2M", {Mouse(MouseAction::Press, MouseButton::Left, 2, 1)}},
        {"\x1b[<2;1;1m", {Mouse(MouseAction::Release, MouseButton::Right, 0, 0)}},
        {"\x1b[<32;10;5M", {Mouse(MouseAction::Move, MouseButton::Left, 9, 4)}},
        {"\x1b[<35;10;5M", {Mouse(MouseAction::Move, MouseButton::None, 9, 4)}},
        {"\x1b[<65;1;1M", {Mouse(MouseAction::WheelDown, MouseButton::None, 0, 0)}},
        {"\x1b[<84;1;1M", {Mouse(MouseAction::WheelUp, MouseButton::None, 0, 0, true, true)}},
        // Malformed or unknown: dropped, never read as keys.
        {"\x1b[<0;0;1M", {}},
        {"\x1b[<1;2M", {}},
        {"\x1b[99~", {}},
        {"\x1b[<99999999999;1;1M", {}},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string_view bytes(c.bytes);
        EXPECT_EQ(DecodeTerminalInput(bytes, true, events), bytes.size()) << c.bytes + 1;
        EXPECT_EQ(events, c.events) << c.bytes + 1;
    }
}

TEST(TerminalInputTest, CutOffSequenceWaitsForItsRestUnlessNothingMoreComes)
{
    std::vector<InputEvent> events;
    EXPECT_EQ(DecodeTerminalInput("a\x1b[1;", false, events), 1u);
    EXPECT_EQ(events.size(), 1u);
    events.clear();
    EXPECT_EQ(DecodeTerminalInput("\x1b", false, events), 0u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(DecodeTerminalInput("\x1b", true, events), 1u);
    EXPECT_EQ(events, (std::vector<InputEvent>{Key(0x1B, 0x1B)})) << "a lone ESC is the Escape key";
}

} // namespace

namespace {

TEST(TerminalInputTest, APasteIsCharactersWithoutKeys)
{
    std::vector<InputEvent> out;
    const std::string_view bytes = "\x1b[200~a\rb\x1b[201~x";
    EXPECT_EQ(DecodeTerminalInput(bytes, false, out), bytes.size());
    const std::vector<InputEvent> expected = {Key(0, 'a'), Key(0, '\r'), Key(0, 'b'), Key('X', 'x')};
    EXPECT_EQ(out, expected) << "a pasted line end presses no Enter";

    out.clear();
    const std::string_view cut = "\x1b[200~half";
    EXPECT_EQ(DecodeTerminalInput(cut, false, out), 0u) << "the rest of the paste is awaited";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(DecodeTerminalInput(cut, true, out), cut.size());
    EXPECT_EQ(out.size(), 4u);
}

} // namespace
