#pragma once
// The creation hook: while CWnd::CreateEx is inside CreateWindowEx, the new
// window's first message attaches the object that asked for it, so that the
// object sees WM_NCCREATE, WM_CREATE and the first WM_SIZE. A create installs
// one hook for its thread and the hook gives back the previous one when it
// goes, on every path: a window created from inside another's WM_CREATE has
// its own hook, and the outer one is current again afterwards.
class CWnd;

namespace zx::afx {

class CreationHook {
public:
    explicit CreationHook(CWnd* creating);
    ~CreationHook();
    CreationHook(const CreationHook&) = delete;
    CreationHook& operator=(const CreationHook&) = delete;

    // The object of this thread's innermost create that its window has not
    // yet claimed; null once claimed or outside any create.
    static CWnd* TakeUnattached();
    // pWnd's window got WM_NCDESTROY: if a create of this thread is making
    // it, that create learns its window is gone (and PostNcDestroy has run).
    static void NoteDestroyed(const CWnd* pWnd);

    // Whether the window was destroyed before CreateWindowEx returned (a
    // WM_NCCREATE or WM_CREATE that refused).
    bool Destroyed() const { return m_destroyed; }

private:
    CWnd* const m_creating;
    CWnd* m_unattached;
    bool m_destroyed = false;
    CreationHook* const m_previous;
};

} // namespace zx::afx
