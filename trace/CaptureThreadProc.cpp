#include "trace/CaptureThreadProc.h"

#include <vector>

#include "app/CZavexGuiApp.h"
#include "driver/ZavexIoctl.h"
#include "trace/CZavexGuiView.h"
#include "trace/TraceRows.h"

namespace {

constexpr DWORD kPollMilliseconds = 100;

// Asks the driver for its next batch. A read that fails leaves the buffer
// as an older read left it, so its count must not be used.
bool ReadBatch(HANDLE device, std::vector<BYTE>& batch)
{
    DWORD parameter = ZAVEX_READ_PARAMETER;
    DWORD returned = 0;
    DeviceIoControl(device, IOCTL_ZAVEX_SET_READ_PARAMETER, &parameter, sizeof parameter, nullptr, 0, &returned,
                    nullptr);
    return DeviceIoControl(device, IOCTL_ZAVEX_READ_EVENTS, nullptr, 0, batch.data(), ZAVEX_EVENT_BATCH_SIZE,
                           &returned, nullptr) != FALSE;
}

void AppendRow(CListCtrl& list, const TraceRow& row, int rowIndex, const std::atomic<int>& autoScroll)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = rowIndex;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(row.cells[0]));
    list.InsertItem(&item);
    for (int column = 1; column < kTraceColumnCount; ++column)
        list.SetItem(rowIndex, column, LVIF_TEXT, row.cells[column], 0, 0, 0, 0);
    const int perPage = list.GetCountPerPage();
    if (perPage != 0 && rowIndex % perPage == 0 && autoScroll.load(std::memory_order_relaxed) != 0)
        list.EnsureVisible(rowIndex, FALSE);
}

} // namespace

unsigned CaptureThreadProc(void* argument)
{
    auto* view = static_cast<CZavexGuiView*>(argument);
    CListCtrl& list = view->GetListCtrl();
    const HANDLE device = static_cast<CZavexGuiApp*>(AfxGetApp())->GetDeviceHandle();
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);

    while (WaitForSingleObject(view->m_hStopEvent, kPollMilliseconds) == WAIT_TIMEOUT) {
        if (ReadBatch(device, batch)) {
            int rowIndex = list.GetItemCount();
            const std::vector<TraceRow> rows =
                BatchToRows(batch, rowIndex, view->m_processNames, view->m_serviceAddresses, view->m_functionNames);
            for (const TraceRow& row : rows)
                AppendRow(list, row, rowIndex++, view->m_bAutoScroll);
        }
        if (WaitForSingleObject(view->m_hClearEvent, 0) == WAIT_OBJECT_0) {
            list.DeleteAllItems();
            SetEvent(view->m_hClearDoneEvent);
        }
    }
    return 0;
}
