// A main frame whose toolbar can't be built: start-up fails with the
// framework's box, and shutdown still removes the driver.
#include "platform/kernel32/Resources.h"
#include "platform/user32/extensions.h"
#include "tests/app/StartupFixture.h"

namespace {

// The document string, but no toolbar resource.
const zx::res::StringEntry kStrings[] = {
    {128, "Zavex\ntxt\nZavexG\ntxt files(*.txt)\n.txt\nZavexGui.Document\nZavexG Document\n"},
    {0xE000, "Zavex"},
};

} // namespace

extern const zx::res::Module g_zavexApplicationResources = {{}, {}, kStrings};

CZavexGuiApp theApp;

namespace {

namespace fs = std::filesystem;
using FrameFailure = zavex_test::StartupFixture;

TEST_F(FrameFailure, ABarThatCantBeCreatedFailsStartUpAndShutdownRuns)
{
    fs::current_path(DriverFolder());
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    const auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't create an empty document.");
    EXPECT_TRUE(ServiceExists()) << "the driver was installed before the frame";

    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_FALSE(ServiceExists());
    EXPECT_FALSE(DeviceExists());
}

} // namespace
