/*
 * Gives each requested window class a counterpart that runs AfxWndProc and remembers the procedure
 * it replaces. FrameworkClassFor registers the counterpart on first request and answers from the
 * registry afterwards; SuperProcOf later finds the replaced procedure from a window's class name.
 * Both work on one registry under its lock.
 */
#include "platform/afx/WindowClasses.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/afx/CWnd.h"
#include "platform/comctl32/comctl32.h"

namespace zx::afx {
namespace {

constexpr const char kPlainClass[] = "ZxAfxWnd";
constexpr const char kSuperclassPrefix[] = "ZxAfx:";

struct Registry {
    std::mutex lock;
    std::map<std::string, WNDPROC, std::less<>> superProcs; // by framework class name
    std::map<std::string, std::string, std::less<>> byRequested;
};

// A local static, so it is built on first use, even from another file's static initialiser.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

WNDPROC RegisterFramework(Registry& r, const std::string& name, const WNDCLASSA& base)
{
    WNDCLASSA wc = base;
    wc.lpfnWndProc = AfxWndProc;
    wc.lpszClassName = name.c_str();
    // Another thread may have registered it first; either way it exists now.
    RegisterClassA(&wc);
    r.superProcs[name] = base.lpfnWndProc;
    return base.lpfnWndProc;
}

} // namespace

FrameworkClass FrameworkClassFor(const char* requested)
{
    // The control classes have to exist before GetClassInfoA is asked about them below.
    InitCommonControls();
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    std::string key = requested ? requested : "";
    if (auto it = r.byRequested.find(key); it != r.byRequested.end()) {
        auto& name = it->second;
        // Entries are never erased and map nodes don't move, so the returned name stays valid
        // after the lock is released.
        return {name.c_str(), r.superProcs[name]};
    }
    WNDCLASSA base{};
    std::string name;
    if (key.empty()) {
        name = kPlainClass;
        base.style = CS_DBLCLKS;
        base.lpfnWndProc = DefWindowProcA;
        base.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    } else if (auto known = r.superProcs.find(key); known != r.superProcs.end()) {
        return {requested, known->second}; // already a framework class; never wrapped twice
    } else {
        // A failure isn't remembered, so a class registered later is found on the next request.
        if (!GetClassInfoA(nullptr, key.c_str(), &base))
            return {nullptr, nullptr};
        name = kSuperclassPrefix + key;
    }
    RegisterFramework(r, name, base);
    auto [it, added] = r.byRequested.emplace(key, name);
    return {it->second.c_str(), r.superProcs[name]};
}

WNDPROC SuperProcOf(HWND window)
{
    char name[256];
    if (GetClassNameA(window, name, sizeof name) <= 0)
        return DefWindowProcA;
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.superProcs.find(std::string_view(name));
    return it != r.superProcs.end() && it->second ? it->second : DefWindowProcA;
}

} // namespace zx::afx
