#include "platform/user32/WindowManager.h"
#include "platform/user32/extensions.h"

namespace zx::user32 {

bool RunModalLoop(HWND owner, const std::function<bool()>& ended)
{
    // The top-level window of the owner is the one disabled, as the
    // platform's modal windows do; it is enabled again whatever happens.
    HWND disabled = nullptr;
    {
        auto lock = Lock();
        Window* top = TopLevelOf(Find(owner));
        if (top && !(top->style & WS_DISABLED))
            disabled = top->handle;
    }
    if (disabled)
        EnableWindow(disabled, FALSE);
    bool quit = false;
    int quitCode = 0;
    // Peek and wait rather than GetMessage: `ended` may turn true inside a
    // sent message, which GetMessage serves without returning.
    while (!ended()) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (!ended())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    }
    if (disabled && IsWindow(disabled))
        EnableWindow(disabled, TRUE);
    if (quit)
        PostQuitMessage(quitCode);
    return !quit;
}

} // namespace zx::user32
