// One whole session in a window under a virtual X server, driven with real
// input events (xdotool, through the X server's test extension): open the
// process dialog, tick the first process by clicking its box, OK, Start,
// Stop, a smaller window, and the close box. What reached the screen is read back from the X
// server; the program must end in order and leave no driver behind.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/advapi32/services.h"

namespace fs = std::filesystem;

namespace {

// The process dialog's size on this display, as its reference image shows
// it, and where in it the first row's check box and a plain face lie; the
// toolbar's buttons in the main window.
constexpr int kDialogWidth = 345, kDialogHeight = 237;
constexpr int kFirstBoxX = 23, kFirstBoxY = 54;
constexpr int kFaceX = 300, kFaceY = 200;
constexpr int kToolbarY = 45, kStartX = 55, kStopX = 87, kFilterX = 122;
constexpr unsigned long kFace = 0xC0C0C0; // the dialog's grey, as the X server holds it
constexpr unsigned long kWhite = 0xFFFFFF;

// Generous: a sanitized build on a loaded machine of two cores is slow to start.
bool Eventually(const std::function<bool()>& done, int timeoutMs = 60000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

bool Succeeds(const std::string& command) { return std::system(command.c_str()) == 0; }

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !(m_x = XOpenDisplay(nullptr)))
            GTEST_SKIP() << "no X server: install xvfb and run under xvfb-run";
        // A request on the program's window while it is still being mapped,
        // or after it went, fails that request (no image: looked at again)
        // instead of ending the test process.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        if (!Succeeds("command -v xdotool >/dev/null"))
            GTEST_SKIP() << "xdotool is not installed";
        std::string pattern = (fs::temp_directory_path() / "zavex-window-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_runtime = pattern;
        fs::permissions(m_runtime, fs::perms::owner_all, fs::perm_options::replace);
        setenv("ZAVEX_RUNTIME_DIR", m_runtime.c_str(), 1);
    }

    void TearDown() override
    {
        // A session that failed half-way is closed in order first, so that
        // its driver goes with it; killed only if that does not end it.
        if (m_child > 0) {
            int status = 0;
            ::kill(m_child, SIGTERM);
            if (!Exited(status))
                ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_x)
            XCloseDisplay(m_x);
        if (!m_runtime.empty()) {
            unsetenv("ZAVEX_RUNTIME_DIR");
            std::error_code ignored;
            fs::remove_all(m_runtime, ignored);
        }
    }

    // The program with the sim driver in a window, on `display` when one is
    // named (else the one the test runs under).
    void LaunchProgram(const std::string& display = {})
    {
        m_child = ::fork();
        if (m_child == 0) {
            if (::chdir(ZAVEX_SIM_DRIVER_DIR) != 0)
                _exit(126);
            if (!display.empty())
                setenv("DISPLAY", display.c_str(), 1);
            setenv("ZAVEX_DISPLAY", "x11", 1);
            execl(ZAVEX_GUI, ZAVEX_GUI, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(m_child, 0);
    }

    // The program ends by itself with status 0 and takes its driver with it.
    void ExpectEndedInOrderWithoutADriver(const char* whatEndsIt)
    {
        int status = 0;
        ASSERT_TRUE(Exited(status)) << "the program did not end " << whatEndsIt;
        m_child = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        ASSERT_NE(manager, nullptr);
        SC_HANDLE service = OpenServiceA(manager, "ZAVEX", SERVICE_ALL_ACCESS);
        EXPECT_EQ(service, nullptr) << "the driver service was left behind";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
        if (service)
            CloseServiceHandle(service);
        CloseServiceHandle(manager);
    }

    void StartProgram()
    {
        LaunchProgram();
        if (HasFatalFailure())
            return;
        XWindowAttributes attributes{};
        ASSERT_TRUE(Eventually([&] {
            m_window = std::strtoul(Output("xdotool search --pid " + std::to_string(m_child) + " 2>/dev/null").c_str(),
                                    nullptr, 10);
            // Its pixels can be read once it is mapped.
            return m_window != 0 && XGetWindowAttributes(m_x, m_window, &attributes) &&
                   attributes.map_state == IsViewable;
        })) << "no window appeared";
        m_width = attributes.width;
        m_height = attributes.height;
    }

    unsigned long PixelAt(int x, int y) { return PixelAt(m_window, x, y); }
    unsigned long PixelAt(Window window, int x, int y)
    {
        XImage* image = XGetImage(m_x, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Pixels in the box that are not white.
    int InkIn(int left, int top, int width, int height) { return InkIn(m_window, left, top, width, height); }
    int InkIn(Window window, int left, int top, int width, int height)
    {
        XImage* image = XGetImage(m_x, window, left, top, width, height, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        int ink = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ink += (XGetPixel(image, x, y) & 0xFFFFFF) != kWhite;
        XDestroyImage(image);
        return ink;
    }

    // The program's shown window of that title, or 0.
    Window ShownWindowNamed(const std::string& title)
    {
        const std::string found = Output("xdotool search --all --onlyvisible --pid " + std::to_string(m_child) +
                                         " --name '^" + title + "$' 2>/dev/null");
        return std::strtoul(found.c_str(), nullptr, 10);
    }

    // The process dialog is a window of its own, centred on the main window.
    bool DialogShown()
    {
        m_dialog = ShownWindowNamed("Select processes to spy");
        return m_dialog != 0 && PixelAt(m_dialog, kFaceX, kFaceY) == kFace;
    }

    Window TransientFor(Window window)
    {
        Window owner = 0;
        return XGetTransientForHint(m_x, window, &owner) ? owner : 0;
    }

    void Key(const std::string& key) { ASSERT_TRUE(Succeeds("xdotool key " + key)); }
    void ClickAt(int x, int y) { ClickAt(m_window, x, y); }
    void ClickAt(Window window, int x, int y)
    {
        ASSERT_TRUE(Succeeds("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                             std::to_string(y) + " click 1"));
    }

    // What a window manager's close box sends.
    void PressCloseBox() { PressCloseBox(m_window); }
    void PressCloseBox(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_x, window, False, NoEventMask, &event);
        XFlush(m_x);
    }

    bool Exited(int& status)
    {
        return Eventually([&] { return ::waitpid(m_child, &status, WNOHANG) == m_child; });
    }

    Display* m_x = nullptr;
    fs::path m_runtime;
    pid_t m_child = -1;
    Window m_window = 0;
    Window m_dialog = 0;
    int m_width = 0, m_height = 0;
};

TEST_F(WindowSession, TickAProcessStartStopAndTheCloseBoxEndsInOrderWithoutADriverLeft)
{
    StartProgram();
    // Rows of the list, under its header.
    const int rowsLeft = 10, rowsTop = 90, rowsWidth = 400, rowsHeight = 64;
    ASSERT_TRUE(Eventually([&] { return PixelAt(m_width / 2, m_height / 2) == kWhite; })) << "the view never showed";
    ClickAt(kFilterX, kToolbarY);
    ASSERT_TRUE(Eventually([&] { return DialogShown(); })) << "the process dialog never showed";
    EXPECT_EQ(TransientFor(m_dialog), m_window);
    XWindowAttributes dialog{}, main{};
    ASSERT_TRUE(XGetWindowAttributes(m_x, m_dialog, &dialog) && XGetWindowAttributes(m_x, m_window, &main));
    EXPECT_EQ(dialog.width, kDialogWidth);
    EXPECT_EQ(dialog.height, kDialogHeight);
    EXPECT_NEAR(dialog.x + dialog.width / 2, main.x + main.width / 2, 4) << "not centred on the main window";
    const int boxX = kFirstBoxX, boxY = kFirstBoxY;
    // The dialog's face shows before its list has painted the rows.
    ASSERT_TRUE(Eventually([&] { return PixelAt(m_dialog, boxX, boxY) == kWhite; }))
        << "the first row's box never showed";
    const int inkBefore = InkIn(m_dialog, boxX - 3, boxY - 3, 7, 7);
    ClickAt(m_dialog, boxX, boxY);
    ASSERT_TRUE(Eventually([&] { return InkIn(m_dialog, boxX - 3, boxY - 3, 7, 7) > inkBefore; }))
        << "no tick in the box";
    Key("Return");
    ASSERT_TRUE(Eventually([&] { return ShownWindowNamed("Select processes to spy") == 0; }))
        << "OK did not close the dialog";
    EXPECT_EQ(InkIn(rowsLeft, rowsTop, rowsWidth, rowsHeight), 0);

    ClickAt(kStartX, kToolbarY);
    EXPECT_TRUE(Eventually([&] { return InkIn(rowsLeft, rowsTop, rowsWidth, rowsHeight) > 50; }))
        << "no rows of the ticked process appeared";
    ClickAt(kStopX, kToolbarY);

    // A smaller window: the main window fits it again, its status line at the new bottom.
    const int newWidth = 900, newHeight = 600;
    EXPECT_EQ(PixelAt(newWidth - 20, newHeight - 8), kWhite);
    ASSERT_TRUE(Succeeds("xdotool windowsize " + std::to_string(m_window) + " " + std::to_string(newWidth) + " " +
                         std::to_string(newHeight)));
    EXPECT_TRUE(Eventually([&] { return PixelAt(newWidth - 20, newHeight - 8) == kFace; }))
        << "the main window did not follow the new size";

    PressCloseBox();
    ExpectEndedInOrderWithoutADriver("after the close box");
}

// The window system going away under the window (its server ends) closes the
// program in order, as a terminal's hang-up does: it ends by itself and takes
// its driver with it.
TEST_F(WindowSession, AWindowSystemThatGoesAwayClosesTheProgramInOrder)
{
    // A server of this test's own, so that ending it disturbs nothing else;
    // it picks a free display itself and writes its number down the pipe.
    int numberPipe[2];
    ASSERT_EQ(::pipe(numberPipe), 0);
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(numberPipe[0]);
        const std::string fd = std::to_string(numberPipe[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(numberPipe[1]);
    ASSERT_GT(server, 0);
    // Ended on every way out of the test, failed ones too.
    struct Ender {
        pid_t pid;
        void end()
        {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
            pid = -1;
        }
        ~Ender() { end(); }
    } ender{server};
    std::string number;
    char c;
    while (::read(numberPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(numberPipe[0]);
    ASSERT_FALSE(number.empty()) << "no X server of the test's own";
    const std::string name = ":" + number;
    LaunchProgram(name);
    if (HasFatalFailure())
        return;
    const bool opened = Eventually([&] {
        return !Output("DISPLAY=" + name + " xdotool search --pid " + std::to_string(m_child) + " 2>/dev/null").empty();
    });
    ender.end();
    ASSERT_TRUE(opened) << "no window appeared";

    ExpectEndedInOrderWithoutADriver("when its window system went away");
}

// Another client destroying the window (here xdotool, as a window manager's
// kill would) gives the program protocol errors about a window that is gone:
// they are survived, and the loss closes the program in order.
TEST_F(WindowSession, AWindowDestroyedByAnotherClientClosesTheProgramInOrder)
{
    StartProgram();
    ASSERT_TRUE(Eventually([&] { return PixelAt(m_width / 2, m_height / 2) == kWhite; })) << "the view never showed";
    ASSERT_TRUE(Succeeds("xdotool windowclose " + std::to_string(m_window)));
    ExpectEndedInOrderWithoutADriver("when another client destroyed its window");
}

// Without a window manager the frame draws its own caption and border, and
// they move and size it on the desktop.
TEST_F(WindowSession, OnABareServerTheFrameMovesByItsCaptionAndSizesByItsBorder)
{
    StartProgram();
    ASSERT_TRUE(Eventually([&] { return PixelAt(m_width / 2, m_height / 2) == kWhite; })) << "the view never showed";
    auto where = [&] {
        XWindowAttributes a{};
        XGetWindowAttributes(m_x, m_window, &a);
        return std::array<int, 4>{a.x, a.y, a.width, a.height};
    };
    const auto before = where();
    // The left border, dragged 100 to the right: narrower by as much, the right side stays.
    ASSERT_TRUE(Succeeds("xdotool mousemove --window " + std::to_string(m_window) + " 1 " +
                         std::to_string(m_height / 2) +
                         " mousedown 1 mousemove_relative 50 0 mousemove_relative 50 0 "
                         "mouseup 1"));
    EXPECT_TRUE(Eventually([&] { return where()[0] == before[0] + 100 && where()[2] == before[2] - 100; }))
        << "the border did not size the window";
    // The caption, held and dragged by (-60, 40).
    ASSERT_TRUE(Succeeds("xdotool mousemove --window " + std::to_string(m_window) + " " + std::to_string(m_width / 2) +
                         " 8 mousedown 1 mousemove_relative -- -20 10 mousemove_relative -- -40 30 mouseup 1"));
    EXPECT_TRUE(Eventually([&] { return where()[0] == before[0] + 40 && where()[1] == before[1] + 40; }))
        << "the caption did not move the window";
    // The status line ends at the new right side.
    EXPECT_TRUE(Eventually([&] { return PixelAt(where()[2] - 20, where()[3] - 8) == kFace; }))
        << "the layout did not follow";
    PressCloseBox();
    ExpectEndedInOrderWithoutADriver("after the close box");
}

// The same program under a window manager: its windows are the manager's
// to frame, move and resize.
class WindowSessionUnderAManager : public WindowSession {
protected:
    void SetUp() override
    {
        WindowSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!Succeeds("command -v openbox >/dev/null"))
            GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
        m_manager = ::fork();
        if (m_manager == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(m_manager, 0);
        const Atom check = XInternAtom(m_x, "_NET_SUPPORTING_WM_CHECK", False);
        ASSERT_TRUE(Eventually([&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, left = 0;
            unsigned char* data = nullptr;
            const bool set = XGetWindowProperty(m_x, DefaultRootWindow(m_x), check, 0, 1, False, AnyPropertyType, &type,
                                                &format, &count, &left, &data) == Success &&
                             count == 1;
            if (data)
                XFree(data);
            return set;
        })) << "the window manager never started";
    }

    void TearDown() override
    {
        WindowSession::TearDown();
        if (m_manager > 0) {
            ::kill(m_manager, SIGTERM);
            ::waitpid(m_manager, nullptr, 0);
        }
    }

    bool HasFrameExtents(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const bool has = XGetWindowProperty(m_x, window, XInternAtom(m_x, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                                            AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
                         count == 4;
        if (data)
            XFree(data);
        return has;
    }

    bool HasProperty(Window window, const char* name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const bool has = XGetWindowProperty(m_x, window, XInternAtom(m_x, name, False), 0, 1, False, AnyPropertyType,
                                            &type, &format, &count, &left, &data) == Success &&
                         count > 0;
        if (data)
            XFree(data);
        return has;
    }

    // A client's request to the manager about one of its windows.
    void AskTheManager(Window window, const char* request, long action, const char* first, const char* second)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_x, request, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = action;
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(m_x, first, False));
        event.xclient.data.l[2] = static_cast<long>(XInternAtom(m_x, second, False));
        event.xclient.data.l[3] = 1;
        XSendEvent(m_x, DefaultRootWindow(m_x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(m_x);
    }

    struct ScreenBox {
        int left, top, right, bottom;
        bool overrideRedirect;
    };
    ScreenBox BoxOf(Window window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_x, window, &attributes);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
        return {x, y, x + attributes.width, y + attributes.height, attributes.override_redirect != 0};
    }

    // The program's shown popups (menus and the like): windows the manager never frames.
    std::vector<ScreenBox> ShownPopups()
    {
        std::vector<ScreenBox> popups;
        const std::string found =
            Output("xdotool search --onlyvisible --pid " + std::to_string(m_child) + " 2>/dev/null");
        for (std::size_t at = 0; at < found.size();) {
            std::size_t end = found.find('\n', at);
            if (end == std::string::npos)
                end = found.size();
            const Window window = std::strtoul(found.substr(at, end - at).c_str(), nullptr, 10);
            if (window)
                if (ScreenBox box = BoxOf(window); box.overrideRedirect)
                    popups.push_back(box);
            at = end + 1;
        }
        return popups;
    }

    pid_t m_manager = -1;
};

TEST_F(WindowSessionUnderAManager, ItsWindowsAreTheManagersToFrameMoveAndResize)
{
    StartProgram();
    ASSERT_TRUE(Eventually([&] { return PixelAt(m_width / 2, m_height / 2) == kWhite; })) << "the view never showed";
    // One caption, the manager's: the window's own pixels start with its menu bar.
    EXPECT_TRUE(HasFrameExtents(m_window));
    EXPECT_EQ(PixelAt(m_width / 2, 2), kFace);
    EXPECT_TRUE(HasProperty(m_window, "_NET_WM_ICON")) << "no icon for the manager's title bar";

    // Maximised by the manager: the frame fills the screen and lays itself out again.
    AskTheManager(m_window, "_NET_WM_STATE", 1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    ASSERT_TRUE(Eventually([&] { return BoxOf(m_window).bottom - BoxOf(m_window).top > m_height; })) << "not maximised";
    ASSERT_TRUE(Eventually([&] {
        const ScreenBox box = BoxOf(m_window);
        return PixelAt(box.right - box.left - 20, box.bottom - box.top - 8) == kFace;
    })) << "the maximised frame did not lay itself out again";
    AskTheManager(m_window, "_NET_WM_STATE", 0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    ASSERT_TRUE(Eventually([&] { return BoxOf(m_window).bottom - BoxOf(m_window).top == m_height; })) << "not restored";

    // Minimised by the manager and shown again: the frame comes back whole.
    ASSERT_TRUE(Succeeds("xdotool windowminimize --sync " + std::to_string(m_window)));
    ASSERT_TRUE(Succeeds("xdotool windowactivate --sync " + std::to_string(m_window)));
    EXPECT_TRUE(Eventually([&] {
        return PixelAt(m_width / 2, m_height / 2) == kWhite && PixelAt(m_width - 20, m_height - 8) == kFace;
    })) << "the frame did not come back from its icon";

    // Moved and resized from outside: the frame's layout follows.
    const int newWidth = 700, newHeight = 420;
    ASSERT_TRUE(Succeeds("xdotool windowmove " + std::to_string(m_window) + " 40 30 windowsize " +
                         std::to_string(m_window) + " " + std::to_string(newWidth) + " " + std::to_string(newHeight)));
    EXPECT_TRUE(Eventually([&] { return PixelAt(newWidth - 20, newHeight - 8) == kFace; }))
        << "the main window did not follow the new size";

    // The About box: a window of its own, over the main window, closed by the manager's close box.
    Key("alt+h");
    Key("a");
    Window about = 0;
    ASSERT_TRUE(Eventually([&] { return (about = ShownWindowNamed("About Zavex")) != 0; })) << "no About box";
    EXPECT_EQ(TransientFor(about), m_window);
    EXPECT_TRUE(HasFrameExtents(about));
    PressCloseBox(about);
    EXPECT_TRUE(Eventually([&] { return ShownWindowNamed("About Zavex") == 0; })) << "the close box left it open";

    // Save As: the file dialog is a window of its own too.
    Key("ctrl+s");
    Window saveAs = 0;
    ASSERT_TRUE(Eventually([&] { return (saveAs = ShownWindowNamed("Save As")) != 0; })) << "no Save As";
    EXPECT_EQ(TransientFor(saveAs), m_window);
    Key("Escape");
    EXPECT_TRUE(Eventually([&] { return ShownWindowNamed("Save As") == 0; }));

    // A message box over the Open dialog: a window of its own again, kept above the dialog.
    Key("ctrl+o");
    Window open = 0;
    ASSERT_TRUE(Eventually([&] { return (open = ShownWindowNamed("Open")) != 0; })) << "no Open dialog";
    ASSERT_TRUE(Succeeds("xdotool type /nonexistent-zavex-session.txt"));
    Key("Return");
    Window box = 0;
    ASSERT_TRUE(Eventually([&] {
        const std::string found = Output("xdotool search --all --onlyvisible --pid " + std::to_string(m_child) +
                                         " --name '^Open$' 2>/dev/null");
        for (std::size_t at = 0; at < found.size();) {
            std::size_t end = found.find('\n', at);
            if (end == std::string::npos)
                end = found.size();
            const Window window = std::strtoul(found.substr(at, end - at).c_str(), nullptr, 10);
            if (window && window != open)
                box = window;
            at = end + 1;
        }
        return box != 0;
    })) << "no message box for a file that does not exist";
    EXPECT_EQ(TransientFor(box), open);
    EXPECT_TRUE(HasFrameExtents(box));
    Key("Return");
    Key("Escape");
    EXPECT_TRUE(Eventually([&] { return ShownWindowNamed("Open") == 0; }));

    // A menu of a small window reaches beyond it.
    const int smallHeight = 60;
    ASSERT_TRUE(Succeeds("xdotool windowsize " + std::to_string(m_window) + " 320 " + std::to_string(smallHeight)));
    ASSERT_TRUE(Eventually([&] { return BoxOf(m_window).bottom - BoxOf(m_window).top == smallHeight; }));
    Key("alt+f");
    std::vector<ScreenBox> popups;
    ASSERT_TRUE(Eventually([&] { return !(popups = ShownPopups()).empty(); })) << "no menu";
    EXPECT_GT(popups.front().bottom, BoxOf(m_window).bottom) << "the menu stays inside the window";
    Key("Escape");
    Key("Escape");

    PressCloseBox();
    ExpectEndedInOrderWithoutADriver("after the manager's close box");
}

} // namespace
