/*
 * Wraps device context handles in objects. FromHandle keeps one wrapper per handle in a map
 * private to the thread, which DeleteTemporaryDCs empties, while CPaintDC and CClientDC acquire
 * their handle on construction and give it back on destruction.
 */
#include "platform/afx/CDC.h"

#include <memory>
#include <unordered_map>

#include "platform/afx/CWnd.h"

namespace {
// Clearing the map destroys the wrappers only; a plain CDC doesn't release its handle.
thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> t_temporaryDCs;
}

void zx::afx::DeleteTemporaryDCs() { t_temporaryDCs.clear(); }

CDC* CDC::FromHandle(HDC hDC)
{
    if (hDC == nullptr)
        return nullptr;
    auto& slot = t_temporaryDCs[hDC];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = hDC;
    }
    return slot.get();
}

BOOL CDC::Attach(HDC hDC)
{
    // An object that already holds a handle refuses another, which would lose the first; Detach it
    // before.
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    return hDC;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    ::FillRect(m_hDC, rect, brush);
    // The brush is made for this one fill, so it must be deleted here or each call would leak a
    // GDI object.
    DeleteObject(brush);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    SIZE size{0, 0};
    ::GetTextExtentPointA(m_hDC, text, count, &size);
    return CSize(size);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }

CPaintDC::~CPaintDC()
{
    if (m_hDC != nullptr)
        ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC()
{
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, m_hDC);
}
