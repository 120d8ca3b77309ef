/*
 * Answers the questions of the row painter and the check-box code by sending messages to the list
 * window. Nothing is cached, so each answer reflects the control's state at that moment. A failed
 * query gives false, an empty rectangle or -1 according to its kind, while GetCellText reports
 * nothing.
 */
#include "listctrl/ListWindowAccess.h"

namespace {
LPARAM ToLParam(void* pointer) { return reinterpret_cast<LPARAM>(pointer); }
} // namespace

bool ListWindowAccess::GetRow(int row, std::span<char> text, int& image, UINT& state)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = row;
    // Asks for all state bits, the state-image index in 0xF000 included.
    item.stateMask = 0xFFFF;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    // On failure image and state keep the caller's values.
    if (!SendMessageA(m_hList, LVM_GETITEMA, 0, ToLParam(&item)))
        return false;
    image = item.iImage;
    state = item.state;
    return true;
}

RECT ListWindowAccess::GetRowRect(int row, int code)
{
    // The left field carries the part code in and the rectangle's left edge out.
    RECT rect{code, 0, 0, 0};
    if (!SendMessageA(m_hList, LVM_GETITEMRECT, static_cast<WPARAM>(row), ToLParam(&rect)))
        return RECT{0, 0, 0, 0};
    return rect;
}

bool ListWindowAccess::GetColumn(int column, int& format, int& width)
{
    LVCOLUMNA info{};
    info.mask = LVCF_FMT | LVCF_WIDTH;
    if (!SendMessageA(m_hList, LVM_GETCOLUMNA, static_cast<WPARAM>(column), ToLParam(&info)))
        return false;
    format = info.fmt;
    width = info.cx;
    return true;
}

void ListWindowAccess::GetCellText(int row, int subItem, std::span<char> text)
{
    LVITEMA item{};
    item.iSubItem = subItem;
    item.pszText = text.data();
    // The control cuts the text to this size, terminating null included.
    item.cchTextMax = static_cast<int>(text.size());
    SendMessageA(m_hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), ToLParam(&item));
}

int ListWindowAccess::HitTest(POINT point, UINT& flags)
{
    LVHITTESTINFO info{};
    info.pt = point;
    const int row = static_cast<int>(SendMessageA(m_hList, LVM_HITTEST, 0, ToLParam(&info)));
    flags = info.flags;
    return row;
}

UINT ListWindowAccess::GetRowState(int row, UINT mask)
{
    return static_cast<UINT>(
        SendMessageA(m_hList, LVM_GETITEMSTATE, static_cast<WPARAM>(row), static_cast<LPARAM>(mask)));
}

bool ListWindowAccess::SetStateImageBits(int row, UINT bits)
{
    LVITEMA item{};
    item.mask = LVIF_STATE;
    item.iItem = row;
    item.state = bits;
    // Limits the write to 0xF000, so selection and focus stay as they are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    return SendMessageA(m_hList, LVM_SETITEMA, 0, ToLParam(&item)) != 0;
}

int ListWindowAccess::GetNextRow(int from, UINT flags)
{
    // From -1 the search starts at the first row; -1 comes back when no further row matches.
    return static_cast<int>(
        SendMessageA(m_hList, LVM_GETNEXTITEM, static_cast<WPARAM>(from), MAKELPARAM(static_cast<WORD>(flags), 0)));
}

DWORD ListWindowAccess::GetStyle() { return static_cast<DWORD>(GetWindowLongA(m_hList, GWL_STYLE)); }

HIMAGELIST ListWindowAccess::GetImageList(int kind) const
{
    return reinterpret_cast<HIMAGELIST>(SendMessageA(m_hList, LVM_GETIMAGELIST, static_cast<WPARAM>(kind), 0));
}
