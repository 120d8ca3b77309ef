#include "trace/CaptureThreadProc.h"

#include <vector>

#include "capture/DriverRequests.h"
#include "capture/ExecNames.h"
#include "capture/ProcessImages.h"
#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "trace/AppendRow.h"
#include "trace/CDeviceHandleOwner.h"
#include "trace/CZavexGuiView.h"
#include "trace/DriverGone.h"
#include "trace/TraceRows.h"

namespace {

constexpr DWORD kPollMilliseconds = 100;
// 624 exec notices a read: execs are rare beside calls.
constexpr std::size_t kNoticeBufferSize = 20000;

// Each record is named just before its row goes in, so names confirmed in
// the process filter during a batch show from the next row on. One row
// serves every record.
void AppendBatch(CZavexGuiView& view, CListCtrl& list, std::span<const BYTE> batch, ExecNameFollower& execNames,
                 TraceRow& row)
{
    int rowIndex = list.GetItemCount();
    const WORD count = EventBatchCount(batch);
    CString tableName;
    for (std::size_t i = 0; i < count; ++i) {
        const EventRecord record = DecodeEventRecord(batch, i);
        const std::string* execName = execNames.NameOf(record);
        if (execName == nullptr)
            view.m_processNames.Lookup(record.processId, tableName);
        FillTraceRow(row, rowIndex, record, execName ? *execName : std::string_view(tableName), view.m_serviceAddresses,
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
    ExecNameFollower execNames(ExecCallNumbers(view->m_serviceAddresses, view->m_functionNames), ReadImageName);
    std::vector<BYTE> noticeBuffer(kNoticeBufferSize);
    std::vector<ExecNoticeRecord> notices;

    while (WaitForSingleObject(view->m_hStopEvent, kPollMilliseconds) == WAIT_TIMEOUT) {
        const DWORD readError = ReadEvents(device, batch);
        if (readError == ERROR_SUCCESS) {
            // After the events: the notices of every exec they may follow
            // are there by then. A driver without notices refuses the code.
            if (ReadExecNotices(device, noticeBuffer, notices) == ERROR_SUCCESS)
                execNames.AddNotices(notices);
            AppendBatch(*view, list, batch, execNames, row);
        }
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
