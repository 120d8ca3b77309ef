/*
 * Splits a terminal's bytes into key, character and mouse events in one pass from left to right.
 * What follows an ESC decides the path: pasted text goes to DecodePaste, CSI sequences to
 * DecodeCsi and from there to DecodeMouse or the key tables, while plain and Alt-prefixed bytes go
 * to KeyForByte. No state is kept between calls, so the caller must drop the returned number of
 * bytes and pass the unread rest again in front of the next input.
 */
#include "platform/display/terminal/TerminalInput.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "platform/display/VirtualKeys.h"

namespace zx::display {
namespace {

InputEvent Key(int virtualKey, char character, bool shift = false, bool control = false, bool alt = false)
{
    return KeyDown(virtualKey, character, Modifiers{shift, control, alt});
}

// The named keys are tested first because they share codes with Ctrl+letter: 0x09 is both Tab and
// Ctrl+I, and comes out as Tab without Ctrl. Alt is passed in, since it arrives as an ESC before
// the byte.
InputEvent KeyForByte(unsigned char b, bool alt)
{
    switch (b) {
    case 0x0D:
    case 0x0A:
        return Key(vk::Return, '\r', false, false, alt);
    case 0x09:
        return Key(vk::Tab, '\t', false, false, alt);
    case 0x7F:
    case 0x08:
        return Key(vk::Back, '\b', false, false, alt);
    case 0x1B:
        return Key(vk::Escape, 0x1B, false, false, alt);
    // Terminals send NUL for Ctrl+Space, so it becomes Space with Ctrl and no character.
    case 0x00:
        return Key(vk::Space, 0, false, true, alt);
    default:
        break;
    }
    if (b <= 26) // Ctrl + letter: the letter's key, the control character typed
        return Key('A' + b - 1, static_cast<char>(b), false, true, alt);
    if (b < 0x20)
        return Key(vk::Oem1, static_cast<char>(b), false, true, alt);
    // A letter's key number is its capital's code: 'a' and 'A' both give key 0x41 and differ in
    // Shift.
    if (std::isupper(b))
        return Key(b, static_cast<char>(b), true, false, alt);
    if (std::islower(b))
        return Key(std::toupper(b), static_cast<char>(b), false, false, alt);
    if (std::isdigit(b))
        return Key(b, static_cast<char>(b), false, false, alt);
    if (b == ' ')
        return Key(vk::Space, ' ', false, false, alt);
    if (b >= 0x80) // typed text beyond ASCII has no key of its own
        return Character(static_cast<char>(b));
    return Key(vk::Oem1, static_cast<char>(b), false, false, alt);
}

// CSI parameters "1;5" → modifier 5 = 1 + (shift 1 | alt 2 | ctrl 4).
Modifiers ModifiersOf(int modifier)
{
    // A parameter left empty arrives as 0 and 1 stands for no modifier, so both give none. For 6,
    // bits is 5: Shift (1) and Ctrl (4).
    if (modifier < 2)
        return {};
    int bits = modifier - 1;
    return Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

// Gives 0 for an unknown code. The numbering skips 16 and 22, hence the separate runs: 15 gives F1
// + 4 (F5), 17 gives F1 + 5 (F6) and 23 gives F1 + 10 (F11).
int TildeKey(int code)
{
    switch (code) {
    case 1:
    case 7:
        return vk::Home;
    case 2:
        return vk::Insert;
    case 3:
        return vk::Delete;
    case 4:
    case 8:
        return vk::End;
    case 5:
        return vk::Prior;
    case 6:
        return vk::Next;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return vk::F1 + (code == 15 ? 4 : code - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return vk::F1 + 5 + (code - 17);
    case 23:
    case 24:
        return vk::F1 + 10 + (code - 23);
    default:
        return 0;
    }
}

int LetterKey(char final)
{
    switch (final) {
    case 'A':
        return vk::Up;
    case 'B':
        return vk::Down;
    case 'C':
        return vk::Right;
    case 'D':
        return vk::Left;
    case 'H':
        return vk::Home;
    case 'F':
        return vk::End;
    case 'P':
        return vk::F1;
    case 'Q':
        return vk::F1 + 1;
    case 'R':
        return vk::F1 + 2;
    case 'S':
        return vk::F1 + 3;
    case 'Z':
        return vk::Tab; // back-tab: Shift+Tab
    default:
        return 0;
    }
}

// Fails on text that is no number, on int overflow and on more than capacity entries. An empty
// entry counts as 0, so ";5" gives 0 and 5, but a closing ';' adds nothing: "5;" gives a count of
// 1.
bool ParseNumbers(std::string_view text, int* numbers, int capacity, int& count)
{
    count = 0;
    while (!text.empty()) {
        if (count == capacity)
            return false;
        auto semi = text.find(';');
        auto part = text.substr(0, semi);
        int value = 0;
        if (!part.empty()) {
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
            if (ec != std::errc() || p != part.data() + part.size())
                return false;
        }
        numbers[count++] = value;
        if (semi == std::string_view::npos)
            break;
        text.remove_prefix(semi + 1);
    }
    return true;
}

// Takes the report without its '<': button code, column, row. With cells 8 pixels wide, column 10
// lands at x = 9 * 8 + 4 = 76.
void DecodeMouse(std::string_view params, char final, PixelSize cell, std::vector<InputEvent>& out)
{
    int n[3];
    int count;
    if (!ParseNumbers(params, n, 3, count) || count != 3 || n[1] < 1 || n[2] < 1)
        return;
    // Cell (1-based) to the pixel at the cell's centre; a cell past any
    // screen, whose pixel no int holds, is no report.
    const long long x = (n[1] - 1LL) * cell.width + cell.width / 2;
    const long long y = (n[2] - 1LL) * cell.height + cell.height / 2;
    if (x > std::numeric_limits<int>::max() || y > std::numeric_limits<int>::max())
        return;
    MouseEvent e;
    int code = n[0];
    e.modifiers = Modifiers{(code & 4) != 0, (code & 16) != 0, (code & 8) != 0};
    e.x = static_cast<int>(x);
    e.y = static_cast<int>(y);
    int low = code & 3;
    // The wheel and motion bits are tested first because they change what the low two bits mean:
    // 65 is 64 + 1, wheel down, and 35 is 32 + 3, a move with no button held, while a plain 1 is
    // the middle button.
    if (code & 64) {
        e.action = low == 0 ? MouseAction::WheelUp : low == 1 ? MouseAction::WheelDown : MouseAction::Move;
        if (low > 1)
            return; // horizontal wheel: nothing uses it
    } else if (code & 32) {
        e.action = MouseAction::Move;
        e.button = low == 0   ? MouseButton::Left
                   : low == 1 ? MouseButton::Middle
                   : low == 2 ? MouseButton::Right
                              : MouseButton::None;
    } else {
        e.action = final == 'M' ? MouseAction::Press : MouseAction::Release;
        e.button = low == 0 ? MouseButton::Left : low == 1 ? MouseButton::Middle : MouseButton::Right;
        if (low == 3)
            return;
    }
    out.push_back(e);
}

void DecodeCsi(std::string_view params, char final, PixelSize cell, std::vector<InputEvent>& out)
{
    if (!params.empty() && params[0] == '<') {
        if (final == 'M' || final == 'm')
            DecodeMouse(params.substr(1), final, cell, out);
        return;
    }
    int n[4];
    int count;
    if (!ParseNumbers(params, n, 4, count))
        return;
    if (final == '~') {
        int key = count > 0 ? TildeKey(n[0]) : 0;
        if (key == 0)
            return;
        out.push_back(KeyDown(key, 0, count > 1 ? ModifiersOf(n[1]) : Modifiers{}));
        return;
    }
    int key = LetterKey(final);
    if (key == 0)
        return;
    Modifiers modifiers = count > 1 ? ModifiersOf(n[1]) : Modifiers{};
    // Back-tab carries Shift in its final letter, not in a parameter, so it is added here.
    if (final == 'Z')
        modifiers.shift = true;
    out.push_back(KeyDown(key, final == 'Z' ? '\t' : 0, modifiers));
}

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Pasted text (a bracketed paste) is characters only: no byte of it is a
// key, so a pasted line end or Escape presses nothing.
void DecodePaste(std::string_view text, std::vector<InputEvent>& out)
{
    for (char c : text)
        out.push_back(Character(c));
}

} // namespace

// A pass of the loop either moves i past a whole unit or stops with i still on its ESC, so the
// returned count never splits a sequence that may yet be completed.
std::size_t DecodeTerminalInput(std::string_view bytes, bool atEnd, PixelSize cell, std::vector<InputEvent>& out)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b != 0x1B) {
            out.push_back(KeyForByte(b, false));
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size()) {
            if (!atEnd)
                break;
            out.push_back(KeyForByte(0x1B, false));
            ++i;
            continue;
        }
        // This must come before the CSI branch, which would drop the marker as an unknown '~' code
        // and let the pasted text through as key presses. A start marker that is itself cut short
        // falls to that branch, which waits for more bytes as well.
        if (bytes.substr(i).starts_with(kPasteStart)) {
            const std::size_t end = bytes.find(kPasteEnd, i + kPasteStart.size());
            if (end == std::string_view::npos && !atEnd)
                break; // the rest of the paste is still coming
            const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
            DecodePaste(bytes.substr(i + kPasteStart.size(), stop - i - kPasteStart.size()), out);
            i = end == std::string_view::npos ? bytes.size() : end + kPasteEnd.size();
            continue;
        }
        char next = bytes[i + 1];
        if (next == '[' || next == 'O') {
            // Parameters and intermediates, then one final byte in 0x40..0x7E.
            std::size_t j = i + 2;
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
                   static_cast<unsigned char>(bytes[j]) < 0x40)
                ++j;
            if (j >= bytes.size()) {
                if (!atEnd)
                    break;
                i = j; // a cut-off sequence with nothing more coming is dropped
                continue;
            }
            char final = bytes[j];
            if (static_cast<unsigned char>(final) >= 0x40 && static_cast<unsigned char>(final) <= 0x7E) {
                if (next == '[')
                    DecodeCsi(bytes.substr(i + 2, j - i - 2), final, cell, out);
                else if (int key = LetterKey(final))
                    out.push_back(Key(key, 0));
            }
            // The sequence is consumed even when it gave no event, or its bytes would turn up as
            // typed characters.
            i = j + 1;
            continue;
        }
        // ESC + byte: the byte typed with Alt.
        out.push_back(KeyForByte(static_cast<unsigned char>(next), true));
        i += 2;
    }
    return i;
}

} // namespace zx::display
