#include "platform/user32/DialogState.h"

#include <mutex>
#include <unordered_map>

namespace zx::user32 {
namespace {

std::mutex g_dialogsMutex;
std::unordered_map<HWND, std::shared_ptr<DialogState>> g_dialogs;

} // namespace

std::shared_ptr<DialogState> FindDialogState(HWND dialog)
{
    std::lock_guard lock(g_dialogsMutex);
    auto it = g_dialogs.find(dialog);
    return it == g_dialogs.end() ? nullptr : it->second;
}

void AddDialogState(HWND dialog, std::shared_ptr<DialogState> state)
{
    std::lock_guard lock(g_dialogsMutex);
    g_dialogs[dialog] = std::move(state);
}

void RemoveDialogState(HWND dialog)
{
    std::lock_guard lock(g_dialogsMutex);
    g_dialogs.erase(dialog);
}

HWND TopLevelWindowOf(HWND window)
{
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

} // namespace zx::user32
