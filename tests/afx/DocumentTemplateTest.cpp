// The single-document template: what it creates, how commands travel from
// the frame to the view, the document and the application, and what New,
// Open and closing do to the objects.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/user32/extensions.h"
#include "tests/afx/DocumentHarness.h"

namespace {

using namespace doc_test;

// Drives a single-document template through New, Open, commands and closing, and checks the
// resulting objects, the order of the logged events and the message boxes shown. Each test gets a
// new template; a null path given to OpenDocumentFile means New, and a real one means Open. The
// first success makes the document, frame and view, and later calls reuse them. The application,
// event list and message boxes outlive a test, so SetUp empties the last two and TearDown takes
// down any main window.
class DocumentTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Events().clear();
        zx::user32::TakeShownMessageBoxes();
        m_template = new CSingleDocTemplate(kTemplateId, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd),
                                            RUNTIME_CLASS(CTestView));
    }
    // The order matters. Destroying the frame deletes the view and the document, which refers to
    // the template, so the template goes last. Pump in between also swallows the WM_QUIT posted by
    // the main window's end, which would otherwise reach the next test.
    void TearDown() override
    {
        if (App().m_pMainWnd != nullptr)
            App().m_pMainWnd->DestroyWindow();
        Pump();
        delete m_template;
        std::filesystem::remove_all(m_folder);
    }

    // The cast holds because the templates here name CFrameWnd as their frame class. Null while
    // there is no main window.
    CFrameWnd* Frame() { return static_cast<CFrameWnd*>(App().m_pMainWnd); }
    std::string WriteFile(const char* name, const char* text)
    {
        std::filesystem::create_directories(m_folder);
        std::string path = (m_folder / name).string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }

    CSingleDocTemplate* m_template = nullptr;
    // The process id keeps test runs at the same time apart. The folder is made only when a test
    // needs it, and removing one that was never made does no harm.
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("zx_doctemplate_" + std::to_string(getpid()));
};

TEST_F(DocumentTemplateTest, DocStringFieldsByIndex)
{
    struct Case {
        CDocTemplate::DocStringIndex index;
        const char* expected;
    } cases[] = {
        {CDocTemplate::windowTitle, "Zavex"},
        {CDocTemplate::docName, "txt"},
        {CDocTemplate::fileNewName, "ZavexG"},
        {CDocTemplate::filterName, "txt files(*.txt)"},
        {CDocTemplate::filterExt, ".txt"},
        {CDocTemplate::regFileTypeId, "ZavexGui.Document"},
        {CDocTemplate::regFileTypeName, "ZavexG Document"},
    };
    for (const Case& c : cases) {
        CString field;
        EXPECT_TRUE(m_template->GetDocString(field, c.index));
        EXPECT_STREQ(field, c.expected) << c.index;
    }
    // No document string exists under 999, as the harness supplies one for kTemplateId only.
    CSingleDocTemplate unnamed(999, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView));
    // Filled beforehand to show that a failed lookup empties the field instead of leaving the old
    // text.
    CString field = "stale";
    EXPECT_FALSE(unnamed.GetDocString(field, CDocTemplate::filterExt));
    EXPECT_TRUE(field.IsEmpty());
}

TEST_F(DocumentTemplateTest, NewCreatesDocumentFrameAndViewJoinedTogether)
{
    CDocument* doc = m_template->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Frame(), nullptr) << "the first frame becomes the main window";
    EXPECT_TRUE(Frame()->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    CView* view = Frame()->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CTestView)));
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(Frame()->GetActiveDocument(), doc);
    EXPECT_EQ(doc->GetDocTemplate(), m_template);
    // GetNextView returns the view at the position and moves the position on; null afterwards
    // means it was the last.
    POSITION position = doc->GetFirstViewPosition();
    EXPECT_EQ(doc->GetNextView(position), view);
    EXPECT_EQ(position, nullptr) << "one view";
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_STREQ(doc->GetTitle(), "txt") << "the document name field is the default title";
    EXPECT_TRUE(Frame()->IsWindowVisible());

    CString caption;
    Frame()->GetWindowText(caption);
    EXPECT_STREQ(caption, "txt - Zavex") << "FWS_ADDTOTITLE puts the title before the window title";
    RECT client, pane;
    Frame()->GetClientRect(&client);
    view->GetWindowRect(&pane);
    // A client rectangle starts at 0, so its right edge is its width. The window rectangle is in
    // screen coordinates and needs the subtraction.
    EXPECT_EQ(pane.right - pane.left, client.right) << "the view fills the client area";
    EXPECT_EQ(pane.bottom - pane.top, client.bottom);
    EXPECT_EQ(Events(), (std::vector<std::string>{"doc created", "initial update"}));
}

TEST_F(DocumentTemplateTest, CommandsGoToTheViewThenTheDocumentThenTheApplication)
{
    ASSERT_NE(m_template->OpenDocumentFile(nullptr), nullptr);
    Events().clear();
    // Four commands give four events: ID_TEST_BOTH has a handler in the view and in the document,
    // but the routing stops at the first one that takes it, the view.
    for (UINT id : {ID_TEST_VIEW, ID_TEST_DOC, ID_TEST_APP, ID_TEST_BOTH})
        Frame()->SendMessage(WM_COMMAND, id);
    EXPECT_EQ(Events(), (std::vector<std::string>{"view command", "doc command", "app command", "view both"}));
    EXPECT_FALSE(Frame()->OnCmdMsg(40099, CN_COMMAND, nullptr, nullptr)) << "nobody handles it";
}

TEST_F(DocumentTemplateTest, NewAgainReusesTheDocumentAndRepeatsTheInitialUpdate)
{
    CDocument* doc = m_template->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = Frame();
    // Gives the document a path, so that the check below can see New empty it.
    doc->SetPathName(WriteFile("old.txt", "x").c_str());
    Events().clear();
    EXPECT_EQ(m_template->OpenDocumentFile(nullptr), doc);
    EXPECT_EQ(Frame(), frame);
    EXPECT_TRUE(doc->GetPathName().IsEmpty()) << "New empties the path";
    // Neither "doc created" nor "doc deleted" appears, since the same object is used again.
    EXPECT_EQ(Events(), (std::vector<std::string>{"initial update"}));
}

TEST_F(DocumentTemplateTest, OpenTakesThePathAndLoadsThroughSerialize)
{
    const std::string path = WriteFile("trace.txt", "anything");
    CDocument* doc = m_template->OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetPathName(), path.c_str());
    EXPECT_STREQ(doc->GetTitle(), "trace.txt");
    EXPECT_FALSE(doc->IsModified());
    // Loading comes before the initial update, so the view starts from the loaded content.
    EXPECT_EQ(Events(), (std::vector<std::string>{"doc created", "doc loaded", "initial update"}));
}

TEST_F(DocumentTemplateTest, AFirstOpenThatFailsLeavesNothingBehind)
{
    const std::string missing = (m_folder / "missing.txt").string();
    EXPECT_EQ(m_template->OpenDocumentFile(missing.c_str()), nullptr);
    Pump();
    EXPECT_EQ(App().m_pMainWnd, nullptr);
    EXPECT_EQ(m_template->GetFirstDocPosition(), nullptr);
    // The frame and view were already built when the load failed, so both are taken down again;
    // the view got no initial update.
    EXPECT_EQ(Events(), (std::vector<std::string>{"doc created", "view deleted", "doc deleted"}));
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(missing), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("The file cannot be found."), std::string::npos) << boxes[0];
}

// A pipe would hold the open until a writer came, a device would be read
// for ever: neither is a document. Each is refused at once with the box that
// names it, and nothing stays behind.
TEST_F(DocumentTemplateTest, AFirstOpenOfAPipeSocketOrDeviceIsRefusedWithoutWaiting)
{
    std::filesystem::create_directories(m_folder);
    const std::string fifo = (m_folder / "fifo").string();
    // A fifo without a writer: a plain blocking open for reading would wait here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = (m_folder / "socket").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array. The strict comparison leaves room for the terminating zero,
    // which copy doesn't write but the zeroed structure already holds.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding alone puts the socket's node in the folder; no listen is needed for a path to open.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    alarm(60); // an open that waits ends the test here
    for (const std::string& path : {fifo, socketPath, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(m_template->OpenDocumentFile(path.c_str()), nullptr);
        Pump();
        EXPECT_EQ(App().m_pMainWnd, nullptr);
        EXPECT_EQ(m_template->GetFirstDocPosition(), nullptr);
        // Comparing the whole list proves there was exactly one box. Taking it also empties the
        // list for the next path.
        EXPECT_EQ(zx::user32::TakeShownMessageBoxes(),
                  (std::vector<std::string>{"Can't open the file \"" + path +
                                            "\": This is not a regular file: a pipe, socket or device can't be "
                                            "used here."}));
        Events();
    }
    // Without this the pending alarm would end the process during a later test.
    alarm(0);
    // Closing leaves the socket's node on disk; TearDown removes it with the folder.
    close(listener);
}

TEST_F(DocumentTemplateTest, AFrameThatCantBeBuiltIsReportedAndTheDocumentGoes)
{
    // CView can't be created by its run-time class: the frame's creation fails.
    CSingleDocTemplate broken(kTemplateId, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView));
    EXPECT_EQ(broken.OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(App().m_pMainWnd, nullptr);
    EXPECT_EQ(broken.GetFirstDocPosition(), nullptr);
    // No view was ever made here, so only the document is logged, unlike after a failed load.
    EXPECT_EQ(Events(), (std::vector<std::string>{"doc created", "doc deleted"}));
    EXPECT_EQ(zx::user32::TakeShownMessageBoxes(), (std::vector<std::string>{"Can't create an empty document."}));
}

TEST_F(DocumentTemplateTest, ALaterOpenThatFailsKeepsTheDocumentAndItsPath)
{
    const std::string first = WriteFile("first.txt", "x");
    CDocument* doc = m_template->OpenDocumentFile(first.c_str());
    ASSERT_NE(doc, nullptr);
    // The failed open must not touch the document already shown: the frame keeps it, and its path
    // still names the first file.
    EXPECT_EQ(m_template->OpenDocumentFile((m_folder / "missing.txt").string().c_str()), nullptr);
    EXPECT_EQ(Frame()->GetActiveDocument(), doc);
    EXPECT_STREQ(doc->GetPathName(), first.c_str());
    EXPECT_EQ(zx::user32::TakeShownMessageBoxes().size(), 1u);
}

TEST_F(DocumentTemplateTest, ClosingTheFrameDeletesViewAndDocumentAndEndsTheRun)
{
    ASSERT_NE(m_template->OpenDocumentFile(nullptr), nullptr);
    Events().clear();
    // A sent message is handled before SendMessage returns, so the results can be checked at once.
    Frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(App().m_pMainWnd, nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"view deleted", "doc deleted"}));
    EXPECT_EQ(m_template->GetFirstDocPosition(), nullptr);
    MSG msg;
    bool quit = false;
    // Pump would throw the WM_QUIT away, so the queue is emptied by hand, remembering whether any
    // message was the quit.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit) << "the main window's end posts the quit";
}

} // namespace
