#include <gtest/gtest.h>

#include <string>

#include "TraceViewFixture.h"
#include "platform/afx/CCmdUI.h"
#include "platform/kernel32/KernelObject.h"
#include "platform/user32/extensions.h"
#include "res/resource.h"

// The fixture casts AfxGetApp() to this type and fills in the device handle itself; InitInstance
// isn't run here.
CZavexGuiApp theApp;

namespace {

using namespace trace_test;

// Makes a batch of equal records whose times lie 10,000 ticks of 100 ns, so 1 ms, apart. The
// default call 1 is within the fake's two-entry service table.
std::vector<EventRecord> Records(int count, WORD pid = 1234, WORD call = 1)
{
    std::vector<EventRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back({call, pid, 133000000000000000ULL + static_cast<ULONGLONG>(i) * 10'000});
    return records;
}

// Whether the view's update rule enables (or checks) the command.
struct CommandState {
    BOOL enabled;
    int checked;
};
// TRUE disables a command without a handler, so an enabled result means that the view has a rule
// for it.
CommandState UpdateOf(CWnd* view, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, TRUE);
    return {ui.m_bEnabled, ui.m_nCheck};
}

TEST_F(TraceViewTest, AFreshViewHasSixEmptyColumnsAutoScrollAndNoWorker)
{
    const char* titles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
    const int widths[] = {50, 100, 50, 70, 200, 100};
    // A second initial update (a new document) must not add a second set.
    m_view->OnInitialUpdate();
    // Goes one past the six columns: asking for a seventh must fail, which shows that the repeated
    // initial update added nothing.
    for (int i = 0; i < 7; ++i) {
        char text[64] = {};
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        const BOOL exists = list().GetColumn(i, &column);
        if (i == 6) {
            EXPECT_FALSE(exists);
            break;
        }
        ASSERT_TRUE(exists) << i;
        EXPECT_STREQ(text, titles[i]);
        EXPECT_EQ(column.cx, widths[i]);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
        EXPECT_EQ(column.iSubItem, i);
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(m_view->m_bAutoScroll.load(), 1);
    EXPECT_EQ(m_view->m_hThread, nullptr);
    EXPECT_FALSE(m_view->IsCaptureRunning());
    const DWORD style = static_cast<DWORD>(GetWindowLongA(m_view->m_hWnd, GWL_STYLE));
    // The list's view type is a number in the masked bits, not a flag of its own, so it is
    // compared after masking.
    EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
    EXPECT_FALSE(style & LVS_SORTASCENDING);
    EXPECT_EQ(m_view->m_serviceAddresses.size(), 2u) << "construction read the driver's service table";
}

// Follows one capture through its whole life: named rows, a clear while the worker runs, rows
// numbered afresh, and a stop that leaves the worker finished.
TEST_F(TraceViewTest, CaptureAppendsNamedRowsClearRestartsNumberingStopEnds)
{
    ProcessNameMap names;
    names.SetAt(1234, "bash");
    m_view->m_processNames.ReplaceAll(names);
    select({1234});
    m_device->queue({}); // count 0 adds no row
    m_device->queue(Records(3));
    m_view->OnTraceStart();
    ASSERT_TRUE(m_view->IsCaptureRunning());
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(3); }));
    EXPECT_EQ(cell(0, 0), "0");
    EXPECT_EQ(cell(2, 0), "2");
    EXPECT_EQ(cell(1, 1), "bash");
    EXPECT_EQ(cell(1, 2), "1234");
    EXPECT_EQ(cell(1, 3), "1");
    EXPECT_FALSE(cell(1, 5).IsEmpty());

    // Clear leaves the capture running; the next batch is read by the same worker and needs no new
    // start.
    m_view->OnTraceClear();
    EXPECT_EQ(rows(), 0);
    m_device->queue(Records(2, 77));
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(2); }));
    EXPECT_EQ(cell(0, 0), "0") << "numbering restarts after a clear";
    EXPECT_EQ(cell(0, 1), "") << "a process the dialog never listed has no name";

    m_view->OnTraceStop();
    EXPECT_FALSE(m_view->IsCaptureRunning());
    // Starts at 1 so that a 0 must have come from the thread. Stop leaves the thread handle open,
    // which is why it can still be asked for its exit code.
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeThread(m_view->m_hThread, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    const auto lists = m_device->appliedLists();
    // One list from Start and one from Stop; Clear sends nothing to the driver.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], std::vector<WORD>{1234});
    EXPECT_TRUE(lists[1].empty()) << "Stop sends the empty list";
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

// The first number is the count of rows already in the list, so after five old rows the new one is
// 5.
TEST_F(TraceViewTest, NumberingContinuesFromTheRowsAlreadyThere)
{
    for (int i = 0; i < 5; ++i)
        list().InsertItem(i, "old");
    select({1});
    m_device->queue(Records(1, 1));
    m_view->OnTraceStart();
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(6); }));
    EXPECT_EQ(cell(5, 0), "5");
    m_view->OnTraceStop();
}

// Every page's first row as it comes, and the batch's last row once the
// batch is in, so the tail of a burst is in sight.
TEST_F(TraceViewTest, AutoScrollBringsEveryPagesFirstRowAndTheBatchsLastRowFullyIntoView)
{
    struct Case {
        int perPage;
        int autoScroll;
        int records;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {20, 1, 45, {{0, FALSE}, {20, FALSE}, {40, FALSE}, {44, FALSE}}},
        {20, 1, 41, {{0, FALSE}, {20, FALSE}, {40, FALSE}}}, // the last row starts a page: shown once
        {20, 0, 45, {}},
        {0, 1, 45, {}},
    };
    select({1});
    for (const auto& c : cases) {
        m_view->countPerPage = c.perPage;
        m_view->m_bAutoScroll = c.autoScroll;
        m_view->ensureVisible.clear();
        m_view->OnTraceClear();
        m_device->queue(Records(c.records, 1));
        m_view->OnTraceStart();
        ASSERT_TRUE(PumpUntil([&] { return rowsComplete(c.records); }));
        m_view->OnTraceStop();
        EXPECT_EQ(m_view->ensureVisible, c.expected)
            << c.perPage << " per page, auto scroll " << c.autoScroll << ", " << c.records << " rows";
    }
}

TEST_F(TraceViewTest, AStopDuringABatchLetsTheWholeBatchInThenNoFurtherRead)
{
    select({1});
    m_view->OnTraceStart();
    // Reads are held before the count is taken, so the wait for a higher count ends with the
    // worker inside a read that can't return yet. The batch queued after that is what this read
    // delivers.
    m_device->setHoldReads(true);
    const int before = m_device->readCount();
    m_device->waitForReadsAbove(before); // the worker is inside a read
    m_device->queue(Records(10, 1));
    // Stop sends the empty list first; the held read returns while the user
    // interface thread waits for the worker.
    m_device->setHoldReads(false);
    m_view->OnTraceStop();
    const int reads = m_device->readCount();
    EXPECT_FALSE(m_view->IsCaptureRunning());
    // The ten rows are inserted while OnTraceStop waits, so that wait must serve the worker's
    // messages; otherwise the two threads would block each other.
    EXPECT_EQ(rows(), 10);
    EXPECT_LE(reads, before + 1) << "no read after the stop";
}

TEST_F(TraceViewTest, AFailedReadIsNotDecoded)
{
    select({1});
    m_device->queue(Records(2, 1));
    m_view->OnTraceStart();
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(2); }));
    // Set after both rows are complete, so the reads that follow find the old batch still in the
    // worker's buffer.
    m_device->failReads = true;
    const int reads = m_device->readCount();
    // Waiting for three more reads makes sure that the worker has dealt with a failed one and come
    // round again.
    ASSERT_TRUE(PumpUntil([&] { return m_device->readCount() >= reads + 3; }));
    EXPECT_EQ(rows(), 2) << "the buffer still holds the old batch; it must not be shown again";
    m_view->OnTraceStop();
}

// The process list is sent before the worker is created, so a failure there leaves no thread to
// clean up.
TEST_F(TraceViewTest, StartWhoseSendingFailsShowsTheBoxAndStartsNoWorker)
{
    select({1});
    m_device->failProcessList = true;
    m_view->OnTraceStart();
    EXPECT_EQ(m_view->m_hThread, nullptr);
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't set process filter : Access was denied. (errorcode = 5)");
}

TEST_F(TraceViewTest, StartWithAnEmptySelectionRunsTheFilterThenCaptures)
{
    int dialogs = 0;
    // Takes the place of the modal dialog: it fills in the names and the checked ids, and its
    // return value acts as the button pressed.
    m_view->SetProcessFilterRunner([&](const CWordArray&, ProcessNameMap& names, CWordArray& ids) {
        ++dialogs;
        names.SetAt(42, "worker");
        ids.Add(42);
        return IDOK;
    });
    m_view->OnTraceStart();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(m_view->IsCaptureRunning());
    EXPECT_EQ(m_view->m_processNames.Lookup(42), "worker");
    // The ids from the dialog are sent once, as part of the same Start.
    ASSERT_EQ(m_device->appliedLists().size(), 1u);
    m_device->queue(Records(1, 42));
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(1); }));
    EXPECT_EQ(cell(0, 1), "worker");
    m_view->OnTraceStop();
}

TEST_F(TraceViewTest, ClosingTheWindowDuringACaptureEndsTheWorkerFirst)
{
    select({1});
    m_view->OnTraceStart();
    // Hold the worker's thread object: the view closes its handle when it goes.
    auto worker = zx::kernel32::LookupHandleAs<zx::kernel32::Waitable>(m_view->m_hThread);
    ASSERT_NE(worker, nullptr);
    m_device->queue(Records(5, 1));
    m_frame.reset(); // WM_DESTROY stops the capture before the view goes
    // A thread object can be acquired once the thread has ended. Trying without a wait shows that
    // it had already ended when the frame's destruction returned.
    EXPECT_TRUE(worker->tryAcquire()) << "the worker ended before its view was destroyed";
    const auto lists = m_device->appliedLists();
    ASSERT_FALSE(lists.empty());
    EXPECT_TRUE(lists.back().empty());
}

} // namespace

namespace {

// The names are replaced on this thread at each poll while the worker looks them up, so a torn or
// half-copied name would show up in a cell. The 20 batches of 50 make 1000 rows.
TEST_F(TraceViewTest, NamesReplacedWhileRowsStreamInAreEachWholeNames)
{
    select({5});
    for (int i = 0; i < 20; ++i)
        m_device->queue(Records(50, 5));
    m_view->OnTraceStart();
    int replacements = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            ProcessNameMap names;
            names.SetAt(5, replacements++ % 2 ? "first-name" : "second-name");
            m_view->m_processNames.ReplaceAll(std::move(names));
            return rowsComplete(1000);
        },
        60000));
    m_view->OnTraceStop();
    // Steps of 37 sample 28 rows, from 0 through 999.
    for (int row = 0; row < 1000; row += 37) {
        const CString name = cell(row, 1);
        EXPECT_TRUE(name == "first-name" || name == "second-name") << row << ": " << static_cast<LPCSTR>(name);
    }
}

} // namespace

namespace {

// The main window closes (a termination or hang-up signal becomes WM_CLOSE)
// while a command runs a modal loop or a dispatching wait: the view is
// destroyed under the command, which must end without touching it.
TEST_F(TraceViewTest, ClosingTheWindowInsideACommandsLoopEndsTheCommandWithoutItsView)
{
    // Each command is called directly on the view, and each of them runs a loop of its own in
    // which the posted close is dispatched.
    struct Case {
        const char* name;
        bool capturing;
        std::function<void(CZavexGuiView&)> command;
    } cases[] = {
        {"Start with an empty selection, inside the dialog", false, [](CZavexGuiView& v) { v.OnTraceStart(); }},
        {"Process filter, inside the dialog", true, [](CZavexGuiView& v) { v.OnTraceFilter(); }},
        {"Stop, inside its wait", true, [](CZavexGuiView& v) { v.OnTraceStop(); }},
        {"Clear, inside its wait", true, [](CZavexGuiView& v) { v.OnTraceClear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before destroyed its frame and view, so a new pair is needed; the first case
        // uses the pair from SetUp.
        if (m_view == nullptr)
            CreateFrameAndView();
        // The real dialog, owned by the main window, so it goes with it.
        app().m_pMainWnd = m_frame.get();
        if (c.capturing) {
            // The worker is kept inside a long batch, each row needing this
            // thread, so it can't end before the close is dispatched.
            select({1});
            m_device->queue(Records(1249, 1));
            m_view->OnTraceStart();
            ASSERT_TRUE(PumpUntil([&] { return rows() > 0; }));
        } else {
            select({});
        }
        const HWND frame = m_frame->m_hWnd;
        // Posted rather than sent, so that the close waits in the queue until the command's own
        // loop picks it up.
        ASSERT_TRUE(PostMessageA(frame, WM_CLOSE, 0, 0));
        c.command(*m_view);
        // The view deleted itself with its window during the command, so the pointer is dropped
        // before anything can use it.
        m_view = nullptr;
        EXPECT_FALSE(IsWindow(frame));
        // A command cut short must still give back its wait cursor.
        EXPECT_EQ(app().GetWaitCursorCount(), 0);
        const auto lists = m_device->appliedLists();
        ASSERT_FALSE(lists.empty());
        EXPECT_TRUE(lists.back().empty()) << "the closing view sent the empty list last";
        EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
        // The main window's end asked the program to quit; this test goes on.
        MSG quit;
        // A quit message left in the queue would end the next case's modal loop as soon as it
        // began.
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
}

// A clear acknowledgement left from before (a Clear nested in a Stop, which
// the worker outran) must not end a later Clear's wait before the list is
// empty.
TEST_F(TraceViewTest, AClearAcknowledgedBeforeTheCaptureDoesNotEndALaterClearEarly)
{
    // Sets the leftover acknowledgement by hand. If the later Clear took it for its own, its wait
    // could end with the three rows still in the list.
    SetEvent(m_view->m_hClearDoneEvent);
    select({1});
    m_device->queue(Records(3, 1));
    m_view->OnTraceStart();
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(3); }));
    m_view->OnTraceClear();
    EXPECT_EQ(rows(), 0);
    m_view->OnTraceStop();
}

// Names are looked up row by row and before the row is inserted. The change made while row 3 is
// being inserted comes too late for that row, so rows 0 to 3 show the old name and rows 4 to 7 the
// new one.
TEST_F(TraceViewTest, NamesConfirmedDuringABatchNameTheRowsAfterIt)
{
    ProcessNameMap before;
    before.SetAt(5, "before");
    m_view->m_processNames.ReplaceAll(before);
    // The dialog confirmed while the worker inserts the batch's fourth row.
    m_view->onInsert = [&](int row) {
        if (row == 3) {
            ProcessNameMap after;
            after.SetAt(5, "after");
            m_view->m_processNames.ReplaceAll(after);
        }
    };
    select({5});
    m_device->queue(Records(8, 5));
    m_view->OnTraceStart();
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(8); }));
    m_view->OnTraceStop();
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(cell(row, 1), row <= 3 ? "before" : "after") << row;
}

// The worker is told to stop only after the driver has accepted the empty list. When that fails,
// the capture stays as it was: Stop is still enabled, Start is not, and the 2 rows grow to 5.
TEST_F(TraceViewTest, StopWhoseSendingFailsShowsTheBoxAndTheCaptureGoesOn)
{
    select({1});
    m_view->OnTraceStart();
    m_device->queue(Records(2, 1));
    ASSERT_TRUE(PumpUntil([&] { return rowsComplete(2); }));
    m_device->failProcessList = true;
    m_view->OnTraceStop();
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't set process filter : Access was denied. (errorcode = 5)");
    EXPECT_EQ(app().GetWaitCursorCount(), 0);
    EXPECT_TRUE(UpdateOf(m_view, ID_TRACE_STOP).enabled);
    EXPECT_FALSE(UpdateOf(m_view, ID_TRACE_START).enabled);
    m_device->queue(Records(3, 1));
    EXPECT_TRUE(PumpUntil([&] { return rowsComplete(5); })) << "rows keep coming";
    // With sending working again, a second Stop ends the capture and the two commands change
    // places.
    m_device->failProcessList = false;
    m_view->OnTraceStop();
    EXPECT_FALSE(UpdateOf(m_view, ID_TRACE_STOP).enabled);
    EXPECT_TRUE(UpdateOf(m_view, ID_TRACE_START).enabled);
}

// The view sends the empty list when it closes whether or not a capture ever ran. Sending takes
// two steps, set and apply, so a failed set must leave the number of applied lists unchanged.
TEST_F(TraceViewTest, ClosingWithoutEverCapturingSendsTheEmptyListAndShowsAFailure)
{
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "sending fails" : "sending succeeds");
        if (m_view == nullptr)
            CreateFrameAndView();
        // The fake keeps its lists across both rounds, so each round compares with the count at
        // its own beginning.
        const size_t sentBefore = m_device->appliedLists().size();
        m_device->failProcessList = fails;
        m_frame.reset();
        m_view = nullptr;
        const auto lists = m_device->appliedLists();
        const auto boxes = zx::user32::TakeShownMessageBoxes();
        if (fails) {
            EXPECT_EQ(lists.size(), sentBefore) << "no apply after a failed set";
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], "Can't set process filter : Access was denied. (errorcode = 5)");
        } else {
            ASSERT_EQ(lists.size(), sentBefore + 1);
            EXPECT_TRUE(lists.back().empty());
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(app().GetWaitCursorCount(), 0);
    }
    m_device->failProcessList = false;
}

// With nothing to send, Start captures whatever the driver already watches.
TEST_F(TraceViewTest, StartWithAnEmptySelectionCapturesAfterCancelOrNothingChecked)
{
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK with nothing checked" : "Cancel");
        CWordArray earlier;
        earlier.Add(9);
        // Gives the driver a list to keep, since the view itself has nothing selected.
        ASSERT_TRUE(m_view->SendProcessFilter(earlier));
        int dialogs = 0;
        // Fills in a name but adds no id, so even OK leaves the selection empty. The name must be
        // taken over on OK and dropped on Cancel.
        m_view->SetProcessFilterRunner([&](const CWordArray&, ProcessNameMap& names, CWordArray&) {
            ++dialogs;
            names.SetAt(9, "listed");
            return answer;
        });
        select({});
        const size_t sent = m_device->appliedLists().size();
        m_view->OnTraceStart();
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(m_view->IsCaptureRunning());
        EXPECT_EQ(m_device->appliedLists().size(), sent) << "the driver keeps the list it had";
        EXPECT_EQ(m_view->m_processNames.Lookup(9), answer == IDOK ? "listed" : "");
        m_device->queue(Records(1, 9));
        EXPECT_TRUE(PumpUntil([&] { return rowsComplete(1); }));
        m_view->OnTraceStop();
        // The first dialog selected nothing, so a second Start has to ask again.
        m_view->OnTraceStart();
        EXPECT_EQ(dialogs, 2) << "the selection is still empty";
        m_view->OnTraceStop();
        // Rows and names are cleared for the next answer, which again expects a single row and
        // checks what its own dialog left in the name table.
        m_view->OnTraceClear();
        m_view->m_processNames.ReplaceAll({});
    }
}

TEST_F(TraceViewTest, WhileIdleClearEmptiesTheListAndAutoScrollFlipsItsCheck)
{
    for (int i = 0; i < 4; ++i)
        list().InsertItem(i, "old");
    // Sent as a menu command, so the view's message map is tested together with the handler.
    m_view->SendMessage(WM_COMMAND, ID_TRACE_CLEAR, 0);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(m_view->m_hThread, nullptr) << "no worker was involved";

    EXPECT_EQ(UpdateOf(m_view, ID_VIEW_AUTOSCROLL).checked, 1) << "checked when the program starts";
    // Auto scroll starts at 1, so three commands give 0, 1 and 0; the menu check and the flag must
    // agree after each.
    for (int expected : {0, 1, 0}) {
        m_view->SendMessage(WM_COMMAND, ID_VIEW_AUTOSCROLL, 0);
        EXPECT_EQ(UpdateOf(m_view, ID_VIEW_AUTOSCROLL).checked, expected);
        EXPECT_EQ(m_view->m_bAutoScroll.load(), expected);
    }
}

} // namespace
