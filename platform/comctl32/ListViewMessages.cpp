// The list view's message decoder: each message to the method that does
// its work, with the arguments unpacked from wParam and lParam.
#include "platform/comctl32/ListView.h"
#include "platform/comctl32/NotifyParent.h"
#include "platform/user32/scrolling.h"

namespace zx::comctl32 {
// The list's own thread holds its gate whenever it runs (SenderRunGate.h).
LRESULT ListView::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // The answer matters: a zero result from WM_NCCREATE would make the window's creation
        // fail.
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    case WM_CREATE:
        onCreate();
        return 0;
    case WM_SIZE:
        // Both sizes are unpacked as signed 16-bit halves of lParam.
        onSize(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
               static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
        return 0;
    case WM_VSCROLL:
        // Only the scroll code in the low word is passed on; the thumb position in the high word
        // is not.
        onVScroll(LOWORD(static_cast<DWORD_PTR>(wParam)));
        return 0;
    case WM_HSCROLL:
        onHScroll(LOWORD(static_cast<DWORD_PTR>(wParam)));
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        eraseBackground(reinterpret_cast<HDC>(wParam));
        // Nonzero says the background is done, so BeginPaint does not report it as still to be
        // erased.
        return 1;
    case WM_SETREDRAW:
        // Kept as the list's own flag and not handed to DefWindowProcA, which would alter the
        // window's visible style. While it is off, paint() validates the region without drawing.
        setRedraw(wParam != 0);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        onFocusChange(message == WM_SETFOCUS);
        return 0;
    case WM_GETDLGCODE:
        // Without these bits a dialog would use the arrow keys to move between its controls. Enter
        // and Tab are not claimed.
        return 0x0001 | 0x0080; // wants arrow keys and characters
    case WM_KEYDOWN:
        onKeyDown(static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        onChar(static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The signed macros matter because coordinates can be negative: 0xFFFB must read as -5,
        // not 65531.
        onButtonDown(wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_RBUTTONDOWN:
        onRightButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        onButtonUp(wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_NOTIFY:
        // The sender is checked through NMHDR, which starts every notification, before the cast to
        // the header's larger structure. Notifications from other windows take the default path.
        if (m_header != nullptr && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == m_header)
            return onHeaderNotify(*reinterpret_cast<const NMHEADERA*>(lParam));
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        // The wheel delta is signed, 120 a notch and negative towards the user; Shift turns the
        // movement sideways.
        onMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0);
        return 0;

    // The messages listed in kSelfContainedQueries. They go to the same answerQuery that
    // ListViewProc may call directly, so both routes give one answer.
    case LVM_GETITEMCOUNT:
    case LVM_GETITEMTEXTA:
    case LVM_GETCOLUMNA:
        return answerQuery(message, wParam, lParam);
    case LVM_INSERTITEMA:
        return insertItem(reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMA:
        return setItem(reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMA:
        return getItem(reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA:
        return setItemText(static_cast<int>(wParam), reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMSTATE:
        return getItemState(static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_SETITEMSTATE:
        return setItemState(static_cast<int>(wParam), reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM:
        return deleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        return deleteAllItems();
    case LVM_GETNEXTITEM:
        // A start of -1 searches from before the first row. The flags occupy only the low word of
        // lParam.
        return m_model.nextItem(static_cast<int>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)));
    case LVM_GETSELECTEDCOUNT:
        return m_model.selectedCount();
    case LVM_GETCOUNTPERPAGE:
        return CountPerPage(layout());
    case LVM_GETTOPINDEX:
        return m_topIndex;
    case LVM_ENSUREVISIBLE:
        return ensureVisible(static_cast<int>(wParam), lParam != 0);
    case LVM_SCROLL:
        return scroll(static_cast<int>(wParam), static_cast<int>(lParam));
    case LVM_GETITEMRECT:
        return getItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT:
        return getSubItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST:
        return hitTest(reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_REDRAWITEMS:
        return redrawItems(static_cast<int>(wParam), static_cast<int>(lParam));
    case LVM_UPDATE:
        // Answers TRUE even for an index that names no row, which invalidateRow ignores.
        invalidateRow(static_cast<int>(wParam));
        return TRUE;
    case LVM_SORTITEMS:
        // The message carries the comparison function in lParam and the caller's value in wParam,
        // the reverse of sortItems' parameters.
        return sortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));

    case LVM_INSERTCOLUMNA:
        return insertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA:
        return setColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN:
        return deleteColumn(static_cast<int>(wParam));
    case LVM_GETCOLUMNWIDTH:
        return getColumnWidth(static_cast<int>(wParam));
    case LVM_SETCOLUMNWIDTH:
        // Only the low word holds the width, and it is signed: a caller's -1 packed as 0x0000FFFF
        // still arrives as -1, where a plain cast would give 65535.
        return setColumnWidth(static_cast<int>(wParam), static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(m_header);

    case LVM_SETIMAGELIST:
        return setImageList(static_cast<int>(wParam), reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(getImageList(static_cast<int>(wParam)));
    case LVM_GETTEXTCOLOR:
        return m_textColour;
    case LVM_SETTEXTCOLOR:
        // The setter gets the member itself by reference, so one function serves the three
        // colours. Only the background colour passes true for erase.
        return setColour(m_textColour, static_cast<COLORREF>(lParam), false);
    case LVM_GETTEXTBKCOLOR:
        return m_textBkColour;
    case LVM_SETTEXTBKCOLOR:
        return setColour(m_textBkColour, static_cast<COLORREF>(lParam), false);
    case LVM_GETBKCOLOR:
        return m_bkColour;
    case LVM_SETBKCOLOR:
        return setColour(m_bkColour, static_cast<COLORREF>(lParam), true);
    default:
        // Any message without a case above ends here, so a new LVM_ message has no effect in the
        // list until it is given one.
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    }
}

} // namespace zx::comctl32
