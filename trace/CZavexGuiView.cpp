#include "trace/CZavexGuiView.h"

#include <array>
#include <vector>

#include "app/lasterror/FormatLastError.h"
#include "capture/DriverRequests.h"
#include "platform/afx/CCmdUI.h"
#include "process/CProcessFilterDlg.h"
#include "res/resource.h"
#include "trace/CDeviceHandleOwner.h"
#include "trace/CaptureHealth.h"
#include "trace/CaptureThreadProc.h"
#include "trace/DispatchingWait.h"
#include "trace/DriverGone.h"
#include "trace/LoadServiceNames.h"

IMPLEMENT_DYNCREATE(CZavexGuiView, CListViewEx)

BEGIN_MESSAGE_MAP(CZavexGuiView, CListViewEx)
ON_COMMAND(ID_TRACE_START, OnTraceStart)
ON_UPDATE_COMMAND_UI(ID_TRACE_START, OnUpdateTraceStart)
ON_COMMAND(ID_TRACE_STOP, OnTraceStop)
ON_UPDATE_COMMAND_UI(ID_TRACE_STOP, OnUpdateTraceStop)
ON_COMMAND(ID_TRACE_FILTER, OnTraceFilter)
ON_COMMAND(ID_TRACE_CLEAR, OnTraceClear)
ON_COMMAND(ID_VIEW_AUTOSCROLL, OnViewAutoScroll)
ON_UPDATE_COMMAND_UI(ID_VIEW_AUTOSCROLL, OnUpdateViewAutoScroll)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPTURE, OnUpdateCaptureHealth)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_ZAVEX_DRIVER_GONE, OnDriverGone)
END_MESSAGE_MAP()

namespace {

// A few reads a second: the pane stays current without costing the reader.
constexpr UINT_PTR kCaptureHealthTimer = 0x5A48;
constexpr UINT kCaptureHealthMs = 250;

struct TraceColumn {
    LPCSTR title;
    int width;
};

constexpr std::array<TraceColumn, 6> kTraceColumns{{
    {"#", 50},
    {"Image Name", 100},
    {"PID", 50},
    {"Call number", 70},
    {"Function", 200},
    {"Time", 100},
}};

void BeginWaitCursor() { AfxGetApp()->DoWaitCursor(1); }
void EndWaitCursor() { AfxGetApp()->DoWaitCursor(-1); }
void RestoreWaitCursor() { AfxGetApp()->DoWaitCursor(0); }

bool IsSignalled(HANDLE handle) { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }

int RunProcessFilterDialog(const CWordArray& current, ProcessNameMap& names, CWordArray& ids)
{
    CProcessFilterDlg dialog(nullptr);
    dialog.SetSelectedPids(current);
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK)
        dialog.GetResults(names, ids);
    return result;
}

} // namespace

CZavexGuiView::CZavexGuiView() : m_runProcessFilter(RunProcessFilterDialog)
{
    m_hStopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hClearEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hClearDoneEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    LoadServiceNames(m_serviceAddresses, m_functionNames);
}

CZavexGuiView::~CZavexGuiView()
{
    CloseHandle(m_hStopEvent);
    CloseHandle(m_hClearEvent);
    CloseHandle(m_hClearDoneEvent);
    // The worker has ended: the window's destruction stopped it.
    if (m_hThread != nullptr)
        CloseHandle(m_hThread);
}

BOOL CZavexGuiView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~static_cast<DWORD>(LVS_SORTASCENDING);
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListViewEx::PreCreateWindow(cs);
}

void CZavexGuiView::OnInitialUpdate()
{
    CListViewEx::OnInitialUpdate();
    EnableFullRowSelect(TRUE);
    InsertTraceColumns();
}

// A repeated initial update (a new or opened document) keeps the columns
// and rows it finds: inserting the columns again would put a second set in
// front of the first.
void CZavexGuiView::InsertTraceColumns()
{
    CListCtrl& list = GetListCtrl();
    LVCOLUMNA existing{};
    existing.mask = LVCF_WIDTH;
    if (list.GetColumn(0, &existing))
        return;
    for (int index = 0; index < static_cast<int>(kTraceColumns.size()); ++index) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = kTraceColumns[index].width;
        column.pszText = const_cast<LPSTR>(kTraceColumns[index].title);
        column.iSubItem = index;
        list.InsertColumn(index, &column);
    }
}

void CZavexGuiView::OnDraw(CDC*)
{
    // The list control paints itself.
}

BOOL CZavexGuiView::IsCaptureRunning() const
{
    DWORD exitCode = 0;
    return m_hThread != nullptr && GetExitCodeThread(m_hThread, &exitCode) && exitCode == STILL_ACTIVE;
}

bool CZavexGuiView::WorkerHasEnded() const
{
    return m_hThread == nullptr || WaitForSingleObject(m_hThread, 0) != WAIT_TIMEOUT;
}

namespace {

// A driver that stopped answering lost its connection; a new one serves
// once it answers again. False when it still does not.
bool ReconnectAppDevice()
{
    CDeviceHandleOwner* owner = GetAppDeviceHandleOwner();
    if (owner == nullptr)
        return false;
    HANDLE device = INVALID_HANDLE_VALUE;
    RunWhileDispatching([&] { device = owner->OpenDeviceAgain(); });
    if (device == INVALID_HANDLE_VALUE)
        return false;
    owner->ReplaceDeviceHandle(device);
    return true;
}

} // namespace

BOOL CZavexGuiView::SendProcessFilter(const CWordArray& ids)
{
    const CViewLifetime::Witness view = m_lifetime.Watch();
    std::vector<WORD> pids(static_cast<std::size_t>(ids.GetSize()));
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        pids[static_cast<std::size_t>(i)] = ids[i];
    DWORD error = SendProcessList(GetAppDeviceHandle(), pids, DeviceIoControlDispatching);
    // The old handle may be replaced only while no worker holds it.
    if (MayAnswerAgain(error) && view.IsAlive() && !m_bDestroying && WorkerHasEnded() && ReconnectAppDevice()) {
        // A driver that answers again is news when it next goes.
        if (view.IsAlive())
            m_bDriverGoneShown = false;
        error = SendProcessList(GetAppDeviceHandle(), pids, DeviceIoControlDispatching);
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        CString reason;
        FormatLastError(reason);
        AfxMessageBox(CString("Can't set process filter : ") + reason);
    }
    return error == ERROR_SUCCESS;
}

bool CZavexGuiView::PumpMessagesUntil(const std::function<bool()>& done)
{
    const CViewLifetime::Witness view = m_lifetime.Watch();
    MSG msg;
    while (!done()) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (!view.IsAlive())
                return false;
        }
        RestoreWaitCursor();
    }
    return true;
}

void CZavexGuiView::OnTraceStart()
{
    if (IsCaptureRunning())
        return;
    const CViewLifetime::Witness view = m_lifetime.Watch();
    if (m_selectedPids.GetSize() == 0) {
        OnTraceFilter();
        // Closing the window inside the dialog destroyed this view.
        if (!view.IsAlive())
            return;
    } else if (!SendProcessFilter(m_selectedPids) || !view.IsAlive()) {
        // The window may close while the driver is asked.
        return;
    }
    StartWorker();
}

void CZavexGuiView::StartWorker()
{
    // No signal of an earlier capture may reach this one: a stop left by a
    // Stop without a worker would end it at once, a clear-done left by a
    // Clear that the worker outran would end the next Clear's wait early.
    ResetEvent(m_hStopEvent);
    ResetEvent(m_hClearEvent);
    ResetEvent(m_hClearDoneEvent);
    unsigned threadId = 0;
    const auto thread = _beginthreadex(nullptr, 0, CaptureThreadProc, this, 0, &threadId);
    if (thread == 0)
        return;
    if (m_hThread != nullptr)
        CloseHandle(m_hThread);
    m_hThread = reinterpret_cast<HANDLE>(thread);
    // The driver counts each capture from zero.
    m_captureHealthText.Empty();
    m_bCaptureHealthTimer = SetTimer(kCaptureHealthTimer, kCaptureHealthMs) != 0;
}

void CZavexGuiView::RefreshCaptureHealth()
{
    // A tick dispatched while the driver is asked would only ask again.
    if (m_bReadingCaptureHealth)
        return;
    const CViewLifetime::Witness view = m_lifetime.Watch();
    m_bReadingCaptureHealth = true;
    const std::optional<CaptureStatistics> statistics =
        ReadCaptureStatistics(GetAppDeviceHandle(), DeviceIoControlDispatching);
    if (!view.IsAlive())
        return;
    m_bReadingCaptureHealth = false;
    m_captureHealthText = statistics ? CaptureHealthText(*statistics) : CString();
}

void CZavexGuiView::StopCaptureHealthTimer()
{
    if (m_bCaptureHealthTimer)
        KillTimer(kCaptureHealthTimer);
    m_bCaptureHealthTimer = false;
}

void CZavexGuiView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCaptureHealthTimer) {
        CListViewEx::OnTimer(nIDEvent);
        return;
    }
    // A worker that ended on its own (its driver gone) gets the last reading too.
    if (WorkerHasEnded())
        StopCaptureHealthTimer();
    RefreshCaptureHealth();
}

void CZavexGuiView::OnUpdateCaptureHealth(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_captureHealthText.IsEmpty());
    pCmdUI->SetText(m_captureHealthText);
}

void CZavexGuiView::OnTraceStop()
{
    // A Stop given inside another Stop's wait: the outer one finishes the job.
    if (m_bInStop)
        return;
    const CViewLifetime::Witness view = m_lifetime.Watch();
    m_bInStop = true;
    BeginWaitCursor();
    const CWordArray none;
    // The failure box is a modal loop too: the window may close inside it.
    if (SendProcessFilter(none) && view.IsAlive()) {
        // Only a running worker may be signalled: a stale signal would end the next one at once.
        if (!WorkerHasEnded())
            SetEvent(m_hStopEvent);
        // What the stopped capture lost stays in the pane until the next one.
        if (PumpMessagesUntil([this] { return WorkerHasEnded(); }) && m_bCaptureHealthTimer) {
            StopCaptureHealthTimer();
            RefreshCaptureHealth();
        }
    }
    EndWaitCursor();
    if (view.IsAlive())
        m_bInStop = false;
}

void CZavexGuiView::OnTraceFilter()
{
    const CViewLifetime::Witness view = m_lifetime.Watch();
    // The dialog's loop may destroy this view: it works on copies.
    const ProcessFilterRunner run = m_runProcessFilter;
    CWordArray current;
    current.Copy(m_selectedPids);
    ProcessNameMap names;
    CWordArray ids;
    const int result = run(current, names, ids);
    if (!view.IsAlive() || result != IDOK)
        return;
    m_processNames.ReplaceAll(std::move(names));
    m_selectedPids.Copy(ids);
    if (m_selectedPids.GetSize() > 0)
        SendProcessFilter(m_selectedPids);
}

void CZavexGuiView::OnTraceClear()
{
    const BOOL running = IsCaptureRunning();
    BeginWaitCursor();
    if (running) {
        SetEvent(m_hClearEvent);
        bool cleared = false;
        // The worker may end first (a Stop dispatched inside this wait); then
        // it never answers, and the request must not linger for the next one.
        if (PumpMessagesUntil([&] { return (cleared = IsSignalled(m_hClearDoneEvent)) || WorkerHasEnded(); }) &&
            !cleared) {
            ResetEvent(m_hClearEvent);
            GetListCtrl().DeleteAllItems();
        }
    } else {
        GetListCtrl().DeleteAllItems();
    }
    EndWaitCursor();
}

void CZavexGuiView::OnViewAutoScroll() { m_bAutoScroll.store(m_bAutoScroll.load() == 0 ? 1 : 0); }

void CZavexGuiView::OnUpdateTraceStart(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsCaptureRunning()); }
void CZavexGuiView::OnUpdateTraceStop(CCmdUI* pCmdUI) { pCmdUI->Enable(IsCaptureRunning()); }
void CZavexGuiView::OnUpdateViewAutoScroll(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bAutoScroll.load()); }

LRESULT CZavexGuiView::OnDriverGone(WPARAM error, LPARAM)
{
    // While the window closes, the failure of its last list says it once.
    if (m_bDriverGoneShown || m_bDestroying)
        return 0;
    m_bDriverGoneShown = true;
    SetLastError(static_cast<DWORD>(error));
    CString reason;
    FormatLastError(reason);
    AfxMessageBox(CString("Driver Zavex stopped : ") + reason);
    return 0;
}

void CZavexGuiView::OnDestroy()
{
    // The worker uses this view: it must have ended before the window goes,
    // also when sending the empty list fails or a Stop is already waiting.
    m_bDestroying = true;
    BeginWaitCursor();
    // A driver whose loss the user was told of holds no capture of this
    // connection any more: closing has nothing to tell it, and a second box
    // would only repeat the first.
    const CWordArray none;
    if (!m_bDriverGoneShown)
        SendProcessFilter(none);
    if (!WorkerHasEnded())
        SetEvent(m_hStopEvent);
    // Nothing dispatched here can destroy this view again: it is being destroyed.
    PumpMessagesUntil([this] { return WorkerHasEnded(); });
    StopCaptureHealthTimer();
    EndWaitCursor();
    CListViewEx::OnDestroy();
}
