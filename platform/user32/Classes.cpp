/*
 * Registers, removes and describes window classes, and gives the class name of a window. The
 * classes sit in the window manager's map under a lower-case key that ClassKey derives from a name
 * or finds from an atom. The public calls take the manager's lock before they touch the map, and
 * failures leave their reason in the last error.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace zx::user32 {

// Makes lookups ignore case: "Button" and "BUTTON" both give "button". The atom branch walks the
// shared class map, so call this with the manager's lock held.
std::string ClassKey(LPCSTR name)
{
    // Atoms may stand for names: MAKEINTATOM values below 0x10000.
    if (reinterpret_cast<std::uintptr_t>(name) < 0x10000) {
        auto atom = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        for (auto& [key, c] : Manager().classes)
            if (c->atom == atom)
                return key;
        // An unknown atom gives an empty key, which matches nothing made by RegisterClassA, as
        // that refuses empty names.
        return {};
    }
    std::string key(name);
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can be in a plain char.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

} // namespace zx::user32

WORD RegisterClassA(const WNDCLASSA* windowClass)
{
    // The order matters: the name is dereferenced only after null and atom values, which are not
    // readable addresses, have been ruled out.
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc ||
        reinterpret_cast<std::uintptr_t>(windowClass->lpszClassName) < 0x10000 || !*windowClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto lock = Lock();
    auto& m = Manager();
    std::string key = ClassKey(windowClass->lpszClassName);
    if (m.classes.contains(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->info = *windowClass;
    // Keeps the spelling as registered; only the key is lower-case.
    c->name = windowClass->lpszClassName;
    c->info.lpszClassName = nullptr; // the caller's string need not outlive the call
    c->info.lpszMenuName = nullptr;
    c->atom = m.nextAtom++;
    m.classes.emplace(key, c);
    return c->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = Lock();
    auto& m = Manager();
    std::string key = ClassKey(className);
    auto it = m.classes.find(key);
    if (it == m.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class stays as long as any window uses it. Windows are compared by the class object they
    // share, not by name.
    for (auto& [handle, w] : m.windows)
        if (w->windowClass == it->second) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    m.classes.erase(it);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, LPWNDCLASSA windowClass)
{
    if (!className || !windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = Lock();
    auto& m = Manager();
    auto it = m.classes.find(ClassKey(className));
    if (it == m.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *windowClass = it->second->info;
    // Points into the class record, so the caller must not free it or use it after the class is
    // unregistered. The menu name comes back null for classes from RegisterClassA, which does not
    // keep it.
    windowClass->lpszClassName = it->second->name.c_str();
    return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int size)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& name = w->windowClass->name;
    // Leaves room for the NUL: "Button" with size 4 gives "But" and returns 3, with no error for
    // the cut.
    auto n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
