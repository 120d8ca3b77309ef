#pragma once
// Drives a file dialog on the headless display as a user would: steps of
// typed text and keys, run one per tick of a thread timer while a dialog is
// the active window. A dialog still open long after the last step gets
// Escape, so that a test never hangs.
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/windows.h"
#include "tests/support/HeadlessDisplay.h"

namespace file_dialog_test {

inline zx::display::InputEvent Key(int virtualKey, char character = 0, bool shift = false, bool control = false)
{
    return zx::display::KeyDown(virtualKey, character, {.shift = shift, .control = control});
}

// A key down is delivered as a press, its release following, as the terminal does.
inline void Deliver(const zx::display::InputEvent& e)
{
    if (const auto* press = std::get_if<zx::display::KeyDownEvent>(&e))
        zx::display::CurrentDisplay().deliverKeyPress(*press);
    else
        zx::display::CurrentDisplay().deliver(e);
}

inline void Type(const std::string& text)
{
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const int key = std::isalnum(u) ? std::toupper(u) : c == ' ' ? VK_SPACE : 0xBA;
        Deliver(Key(key, c, std::isupper(u) != 0));
    }
}

using Step = std::function<void()>;
inline Step Typing(std::string text)
{
    return [text] { Type(text); };
}
// A terminal's bracketed paste: characters without keys.
inline Step Pasting(std::string text)
{
    return [text] {
        for (char c : text)
            Deliver(zx::display::Character(c));
    };
}
inline Step Pressing(int key, bool shift = false, bool control = false)
{
    return [=] {
        Deliver(Key(key,
                    key == VK_RETURN   ? '\r'
                    : key == VK_BACK   ? '\b'
                    : key == VK_ESCAPE ? 0x1B
                                       : 0,
                    shift, control));
    };
}

// A left click at a point of the active dialog's control `id`, in cells
// (column, row) of that control.
inline Step Clicking(int id, int column, int row)
{
    return [=] {
        RECT r{};
        GetWindowRect(GetDlgItem(GetActiveWindow(), id), &r);
        const auto cell = zx::display::CurrentDisplay().grain();
        const int x = r.left + column * cell.width + cell.width / 2;
        const int y = r.top + row * cell.height + cell.height / 2;
        using zx::display::MouseAction;
        Deliver(zx::display::Mouse(MouseAction::Press, zx::display::MouseButton::Left, x, y));
        Deliver(zx::display::Mouse(MouseAction::Release, zx::display::MouseButton::Left, x, y));
    };
}

struct Script {
    std::vector<Step> steps;
    std::size_t next = 0;
    int ticksAfter = 0;
    int dialogTicks = 0;              // ticks that found a dialog active
    std::vector<std::string> screens; // the screen before each step
};

inline Script*& CurrentScript()
{
    static Script* script = nullptr;
    return script;
}

inline bool DialogIsActive()
{
    HWND active = GetActiveWindow();
    char name[64] = {};
    return active != nullptr && GetClassNameA(active, name, sizeof name) > 0 && std::string(name) == WC_DIALOGA;
}

inline void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD)
{
    Script* script = CurrentScript();
    if (script == nullptr || !DialogIsActive())
        return;
    // A step every few ticks, so that the screen shows what the last one did:
    // paint comes in rounds at most a frame apart.
    if (++script->dialogTicks % 5 != 0)
        return;
    if (script->next < script->steps.size()) {
        script->screens.push_back(zx::display::CurrentDisplay().screen().toString());
        script->steps[script->next++]();
    } else if (++script->ticksAfter == 40) {
        Deliver(Key(VK_ESCAPE, 0x1B));
    }
}

// Runs body (which opens a dialog) with the script driving that dialog.
inline void WithScript(Script& script, const std::function<void()>& body)
{
    CurrentScript() = &script;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, ScriptTick);
    body();
    KillTimer(nullptr, timer);
    CurrentScript() = nullptr;
}

} // namespace file_dialog_test
