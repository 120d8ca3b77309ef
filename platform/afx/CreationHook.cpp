#include "platform/afx/CreationHook.h"

namespace zx::afx {
namespace {

// The innermost create of this thread; each hook links to the one it hides.
thread_local CreationHook* t_current = nullptr;

} // namespace

CreationHook::CreationHook(CWnd* creating) : m_creating(creating), m_unattached(creating), m_previous(t_current)
{
    t_current = this;
}

CreationHook::~CreationHook() { t_current = m_previous; }

CWnd* CreationHook::TakeUnattached()
{
    if (t_current == nullptr)
        return nullptr;
    CWnd* object = t_current->m_unattached;
    t_current->m_unattached = nullptr;
    return object;
}

void CreationHook::NoteDestroyed(const CWnd* pWnd)
{
    // Not only the innermost: a nested create may destroy an outer window.
    for (CreationHook* hook = t_current; hook != nullptr; hook = hook->m_previous) {
        if (hook->m_creating == pWnd) {
            hook->m_destroyed = true;
            return;
        }
    }
}

} // namespace zx::afx
