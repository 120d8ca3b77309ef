/*
 * Records the messages that reach windows, so that a test can act on the display and then check
 * what arrived. All windows of the one registered class share a procedure, which logs each message
 * and then passes it to the test's handler for that number or to DefWindowProcA. Log and handlers
 * live in a single instance for the whole program: taking the log empties it, while handlers stay
 * until Reset. A test therefore clears both before it starts and pumps before it takes the log.
 */
#pragma once
// Test helpers: the headless display, a window class whose procedure
// records what it gets, and a pump that runs until the queue is quiet.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/user32/user32.h"
#include "tests/support/HeadlessDisplay.h"

namespace zx::test {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The thread the procedure ran on.
    DWORD threadId;
};

// Every window of the class records into one log; a handler per message
// number may answer instead of DefWindowProcA.
class RecordingClass {
public:
    static RecordingClass& Get()
    {
        static RecordingClass instance;
        return instance;
    }
    HWND Create(HWND parent = nullptr, DWORD style = WS_VISIBLE, RECT r = {0, 0, 160, 64}, int id = 0)
    {
        // A window with a parent is always made a child, so callers need not pass WS_CHILD; its id
        // then travels in the menu argument.
        if (parent)
            style |= WS_CHILD;
        return CreateWindowExA(0, "RecordingWindow", "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
    void OnMessage(UINT message, std::function<LRESULT(HWND, WPARAM, LPARAM)> handler)
    {
        std::lock_guard lock(m_mutex);
        m_handlers[message] = std::move(handler);
    }
    std::vector<Received> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_log, {});
    }
    std::vector<UINT> TakeMessages(std::initializer_list<UINT> only = {})
    {
        std::vector<UINT> out;
        // An empty list lets every message through. The whole log is taken either way, so messages
        // filtered out here are gone.
        for (const Received& r : Take())
            if (only.size() == 0 || std::find(only.begin(), only.end(), r.message) != only.end())
                out.push_back(r.message);
        return out;
    }
    void Reset()
    {
        std::lock_guard lock(m_mutex);
        m_log.clear();
        m_handlers.clear();
    }

private:
    RecordingClass()
    {
        WNDCLASSA c{};
        // Without this style the second press of a double click would arrive as another
        // WM_LBUTTONDOWN.
        c.style = CS_DBLCLKS;
        c.lpfnWndProc = Proc;
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        c.lpszClassName = "RecordingWindow";
        RegisterClassA(&c);
    }
    static LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        auto& self = Get();
        // The handler is copied under the lock and called after it is released. A handler may
        // cause further messages, which come back into this procedure, and the mutex cannot be
        // locked twice by one thread.
        std::function<LRESULT(HWND, WPARAM, LPARAM)> handler;
        {
            std::lock_guard lock(self.m_mutex);
            self.m_log.push_back({w, m, wp, lp, GetCurrentThreadId()});
            if (auto it = self.m_handlers.find(m); it != self.m_handlers.end())
                handler = it->second;
        }
        return handler ? handler(w, wp, lp) : DefWindowProcA(w, m, wp, lp);
    }
    std::mutex m_mutex;
    std::vector<Received> m_log;
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> m_handlers;
};

using zavex_test::PumpUntilQuiet;

} // namespace zx::test
