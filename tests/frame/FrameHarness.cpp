/*
 * Runs the real main frame around a document, view and application made for the tests, whose
 * message maps receive the frame's commands. InitInstance opens the first document and shows the
 * frame. There is no running message loop: a test delivers input to the display or sends a
 * message, then calls Pump to dispatch what is queued and do the idle work. Screen pumps by itself
 * before it reads the display.
 */
#include "tests/frame/FrameHarness.h"

#include <chrono>
#include <thread>

namespace frame_test {

// The document template creates its objects from their runtime classes, which needs this macro for
// the document and view alike.
IMPLEMENT_DYNCREATE(CRecordingDoc, CDocument)
BEGIN_MESSAGE_MAP(CRecordingDoc, CDocument)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CRecordingView, CView)
BEGIN_MESSAGE_MAP(CRecordingView, CView)
ON_COMMAND(ID_TRACE_START, OnTraceStart)
ON_COMMAND(ID_TRACE_STOP, OnTraceStop)
ON_COMMAND(ID_TRACE_FILTER, OnTraceFilter)
ON_COMMAND(ID_TRACE_CLEAR, OnTraceClear)
ON_COMMAND(ID_VIEW_AUTOSCROLL, OnViewAutoScroll)
ON_UPDATE_COMMAND_UI(ID_TRACE_START, OnUpdateTraceStart)
ON_UPDATE_COMMAND_UI(ID_TRACE_STOP, OnUpdateTraceStop)
ON_UPDATE_COMMAND_UI(ID_VIEW_AUTOSCROLL, OnUpdateViewAutoScroll)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPTURE, OnUpdateCaptureHealth)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFrameTestApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

BOOL CFrameTestApp::InitInstance()
{
    // The template is added only once, so InitInstance can run again on the same application
    // object.
    if (GetFirstDocTemplatePosition() == nullptr)
        AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CRecordingDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CRecordingView)));
    // A command line left at its defaults means File New. That creates the document and the frame
    // and sets m_pMainWnd, which the lines below depend on.
    CCommandLineInfo cmdInfo;
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void Pump()
{
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped, so closing the main window in a test doesn't stop the
        // pumping.
        if (msg.message == WM_QUIT)
            continue;
        // Keyboard shortcuts are caught here; a message that was handled must not be dispatched a
        // second time.
        if (!App().PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Idle work goes on with a rising count until OnIdle returns FALSE. Toolbar and status bar are
    // updated in this step.
    for (LONG count = 0; App().OnIdle(count); ++count) {
    }
}

bool PumpUntil(const std::function<bool()>& done)
{
    // Gives up after 400 rounds with 10 ms of sleep each, so a condition that never holds costs at
    // least four seconds.
    for (int i = 0; i < 400; ++i) {
        Pump();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string Screen()
{
    Pump();
    // Painting comes in rounds; one more round shows what the last one missed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Pump();
    return zx::display::CurrentDisplay().screen().toString();
}

// Rows count from 0. In "a\nb\nc", row 1 starts at offset 2 and ends before the break at 3, giving
// "b". A row past the end gives an empty string.
std::string ScreenLine(int row)
{
    const std::string screen = Screen();
    std::size_t start = 0;
    for (int i = 0; i < row && start != std::string::npos; ++i) {
        start = screen.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos)
        return {};
    return screen.substr(start, screen.find('\n', start) - start);
}

RECT ScreenRectOf(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    // A client rectangle starts at 0,0, so moving it by the screen position of that corner is
    // enough.
    POINT corner{0, 0};
    ClientToScreen(hwnd, &corner);
    OffsetRect(&r, corner.x, corner.y);
    return r;
}

void MoveMouseTo(int x, int y)
{
    zx::display::CurrentDisplay().deliver(
        zx::display::Mouse(zx::display::MouseAction::Move, zx::display::MouseButton::None, x, y));
}

void Click(int x, int y)
{
    using zx::display::MouseAction;
    using zx::display::MouseButton;
    zx::display::CurrentDisplay().deliver(zx::display::Mouse(MouseAction::Press, MouseButton::Left, x, y));
    zx::display::CurrentDisplay().deliver(zx::display::Mouse(MouseAction::Release, MouseButton::Left, x, y));
}

void PressKey(int virtualKey, zx::display::Modifiers modifiers)
{
    zx::display::CurrentDisplay().deliver(zx::display::KeyDown(virtualKey, 0, modifiers));
    zx::display::CurrentDisplay().deliver(zx::display::KeyUp(virtualKey, modifiers));
}

} // namespace frame_test

// The framework finds the application through this object, so it has to exist before the first
// test runs.
frame_test::CFrameTestApp theApp;
