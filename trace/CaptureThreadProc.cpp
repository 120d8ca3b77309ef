#include "trace/CaptureThreadProc.h"

#include <vector>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "trace/AppendRow.h"
#include "trace/CDeviceHandleOwner.h"
#include "trace/CZavexGuiView.h"
#include "trace/DriverGone.h"
#include "trace/TraceRows.h"

namespace {

constexpr DWORD kPollMilliseconds = 100;

// Asks the driver for its next batch: ERROR_SUCCESS, or why the read failed.
// A read that fails leaves the buffer as an older read left it, so its count
// must not be used.
DWORD ReadBatch(HANDLE device, std::vector<BYTE>& batch)
{
    DWORD parameter = ZAVEX_READ_PARAMETER;
    DWORD returned = 0;
    // Its other failures change nothing for the read; a driver gone is told
    // by the call that found it so.
    if (!DeviceIoControl(device, IOCTL_ZAVEX_SET_READ_PARAMETER, &parameter, sizeof parameter, nullptr, 0, &returned,
                         nullptr) &&
        IsDriverGone(GetLastError()))
        return GetLastError();
    if (DeviceIoControl(device, IOCTL_ZAVEX_READ_EVENTS, nullptr, 0, batch.data(), ZAVEX_EVENT_BATCH_SIZE, &returned,
                        nullptr))
        return ERROR_SUCCESS;
    return GetLastError();
}

// Each record is named just before its row goes in, so names confirmed in
// the process filter during a batch show from the next row on. One row
// serves every record.
void AppendBatch(CZavexGuiView& view, CListCtrl& list, std::span<const BYTE> batch, TraceRow& row)
{
    int rowIndex = list.GetItemCount();
    const WORD count = EventBatchCount(batch);
    for (std::size_t i = 0; i < count; ++i) {
        FillTraceRow(row, rowIndex, DecodeEventRecord(batch, i), view.m_processNames, view.m_serviceAddresses,
                     view.m_functionNames);
        AppendRow(list, row, rowIndex++, view.m_bAutoScroll);
    }
    if (count > 0)
        ShowBatchEnd(list, rowIndex - 1, view.m_bAutoScroll);
}

void ServeClearRequest(CZavexGuiView& view, CListCtrl& list)
{
    if (WaitForSingleObject(view.m_hClearEvent, 0) == WAIT_OBJECT_0) {
        list.DeleteAllItems();
        SetEvent(view.m_hClearDoneEvent);
    }
}

} // namespace

unsigned CaptureThreadProc(void* argument)
{
    auto* view = static_cast<CZavexGuiView*>(argument);
    CListCtrl& list = view->GetListCtrl();
    const HWND window = view->m_hWnd;
    const HANDLE device = GetAppDeviceHandle();
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    TraceRow row;

    while (WaitForSingleObject(view->m_hStopEvent, kPollMilliseconds) == WAIT_TIMEOUT) {
        const DWORD readError = ReadBatch(device, batch);
        if (readError == ERROR_SUCCESS)
            AppendBatch(*view, list, batch, row);
        ServeClearRequest(*view, list);
        // A driver that is gone never answers again: the capture ends, and
        // the view tells the user once it is back on its own thread.
        if (IsDriverGone(readError)) {
            PostMessageA(window, WM_ZAVEX_DRIVER_GONE, readError, 0);
            break;
        }
    }
    return 0;
}
