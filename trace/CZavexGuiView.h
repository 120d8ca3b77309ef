#pragma once
// The trace view: one row per captured system call, and everything a capture
// needs — the name tables, the selection, the worker and its three events.
#include <atomic>
#include <functional>
#include <memory>

#include "listctrl/CListViewEx.h"
#include "platform/afx/afx.h"
#include "trace/ProcessNameTable.h"
#include "trace/ServiceNameTables.h"
#include "trace/ViewLifetime.h"

class CCmdUI;

class CZavexGuiView : public CListViewEx {
    DECLARE_DYNCREATE(CZavexGuiView)
public:
    CZavexGuiView();
    ~CZavexGuiView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    BOOL IsCaptureRunning() const;
    // Sends the ids to the driver and applies them; shows the failure box and
    // returns FALSE at the first call that fails.
    BOOL SendProcessFilter(const CWordArray& ids);

    // The commands.
    afx_msg void OnTraceStart();
    afx_msg void OnTraceStop();
    afx_msg void OnTraceFilter();
    afx_msg void OnTraceClear();
    afx_msg void OnViewAutoScroll();
    afx_msg void OnUpdateTraceStart(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTraceStop(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewAutoScroll(CCmdUI* pCmdUI);
    // The status pane that tells what the capture lost and how far behind it is.
    afx_msg void OnUpdateCaptureHealth(CCmdUI* pCmdUI);
    const CString& GetCaptureHealthText() const { return m_captureHealthText; }

    // Runs the process filter dialog (by default the real one); replaced in
    // tests. Returns IDOK or IDCANCEL and, on IDOK,
    // the listed names and the checked ids.
    using ProcessFilterRunner = std::function<int(const CWordArray& current, ProcessNameMap& names, CWordArray& ids)>;
    void SetProcessFilterRunner(ProcessFilterRunner runner) { m_runProcessFilter = std::move(runner); }

    // Members, in their declared order; the worker reads them from its thread.
    CProcessNameTable m_processNames;
    CWordArray m_selectedPids;
    HANDLE m_hThread = nullptr;
    ServiceAddressTable m_serviceAddresses;
    FunctionNameTable m_functionNames;
    HANDLE m_hStopEvent = nullptr;
    HANDLE m_hClearEvent = nullptr;
    HANDLE m_hClearDoneEvent = nullptr;
    std::atomic<int> m_bAutoScroll{1};

protected:
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnDriverGone(WPARAM error, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void InsertTraceColumns();
    void StartWorker();
    // Dispatches messages until done() holds; never blocks. Returns false
    // when a message dispatched meanwhile destroyed this view: the caller
    // must then return without touching it.
    bool PumpMessagesUntil(const std::function<bool()>& done);
    bool WorkerHasEnded() const;
    void RefreshCaptureHealth();
    void StopCaptureHealthTimer();

    ProcessFilterRunner m_runProcessFilter;
    // Guards the waits of Stop and Clear against commands nested inside them.
    bool m_bInStop = false;
    // The driver's end is told once, until a new connection finds it answering again.
    bool m_bDriverGoneShown = false;
    bool m_bReadingCaptureHealth = false;
    // Closing: the device is not connected again for the last list.
    bool m_bDestroying = false;
    CViewLifetime m_lifetime;
    CString m_captureHealthText;
    bool m_bCaptureHealthTimer = false;
};
