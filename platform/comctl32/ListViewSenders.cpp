// The list's messages another thread's send runs on the sender: appending
// a row, setting an item's text, image or data, asking how many rows fit.
// None notifies the parent or changes the frame; a send that would is
// queued for the list's own thread.
#include "platform/comctl32/ListView.h"
#include "platform/user32/extensions.h"

namespace zx::comctl32 {

bool ListView::runForSender(void* list, UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    ListView& self = *static_cast<ListView*>(list);
    switch (message) {
    case LVM_INSERTITEMA:
        return self.appendForSender(reinterpret_cast<const LVITEMA*>(lParam), result);
    case LVM_SETITEMA: {
        // A state change tells the parent.
        const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item != nullptr && (item->mask & LVIF_STATE) != 0)
            return false;
        result = self.setItem(item);
        return true;
    }
    case LVM_GETCOUNTPERPAGE:
        result = CountPerPage(self.layout());
        return true;
    default:
        return false;
    }
}

bool ListView::appendForSender(const LVITEMA* item, LRESULT& result)
{
    if (item == nullptr || item->iItem < 0 || item->iSubItem != 0) {
        result = -1; // refused, as on the list's own thread
        return true;
    }
    // At the end of an unsorted list only: between its own messages, the
    // list's thread sees rows come after those it knows, never among them.
    if (item->iItem < m_model.count() || (style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0)
        return false;
    // The bar's range first, refused when the bar would come or go: the
    // frame's change that brings is the window's thread's to make.
    const SCROLLINFO bar = verticalBarInfo(m_model.count() + 1);
    if (!zx::user32::SetScrollInfoWithinFrame(m_hwnd, SB_VERT, &bar, m_redraw ? TRUE : FALSE))
        return false;
    result = insertRow(*item);
    return true;
}

} // namespace zx::comctl32
