// Save As in a window under a virtual X server: a typed name, part of it
// selected, against a reference image of the dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/comdlg32/FileDialogScript.h"
#include "tests/display/PixelReference.h"
#include "tests/display/WindowTesting.h"

namespace {

namespace fs = std::filesystem;
using namespace file_dialog_test;
using zx::display::PixelCopy;
using zx::display::PixelRect;

constexpr int kFolderLabel = 1088;
constexpr int kFileTypes = 1136;

PixelRect RectIn(HWND dialog, HWND control)
{
    RECT outer{}, inner{};
    GetWindowRect(dialog, &outer);
    GetWindowRect(control, &inner);
    return {inner.left - outer.left, inner.top - outer.top, inner.right - outer.left, inner.bottom - outer.top};
}

// The folder shown is a temporary one, its name new every run: painted over.
void Blank(PixelCopy& image, PixelRect part)
{
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
}

class SaveDialogPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zx-savepx-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::create_directories(m_folder / "runs");
        for (const char* name : {"a.txt", "b.txt", "notes.txt", "trace1.txt", "trace2.txt", "trace3.txt", "trace4.txt",
                                 "trace5.txt", "trace6.txt", "trace7.txt"})
            std::ofstream(m_folder / name) << name;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    fs::path m_folder;

    // Save As in the folder, with the steps before a picture of the dialog.
    PixelCopy Shoot(std::vector<Step> steps)
    {
        PixelCopy shot;
        steps.push_back([&] {
            HWND dialog = GetActiveWindow();
            RECT r{}, dropped{};
            GetWindowRect(dialog, &r);
            // A dropped list may reach beyond the dialog.
            HWND types = GetDlgItem(dialog, kFileTypes);
            if (SendMessageA(types, CB_GETDROPPEDSTATE, 0, 0) &&
                SendMessageA(types, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)))
                UnionRect(&r, &r, &dropped);
            shot = pixel_test::Crop(zx::display::CurrentDisplay().pixels(), {r.left, r.top, r.right, r.bottom});
            Blank(shot, RectIn(dialog, GetDlgItem(dialog, kFolderLabel)));
        });
        steps.push_back(Pressing(VK_ESCAPE));
        steps.push_back(Pressing(VK_ESCAPE));
        Script script{std::move(steps)};
        char path[MAX_PATH] = "trace.txt";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "txt files(*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrInitialDir = m_folder.c_str();
        ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
        WithScript(script, [&] { GetSaveFileNameA(&ofn); });
        return shot;
    }
};

// The name spaced by its font, the selection one band, a thin caret, the
// fields bordered, the buttons as tall as their labels need, the entries'
// scroll bar.
TEST_F(SaveDialogPixels, ATypedNameWithItsEndSelected)
{
    SKIP_WITHOUT_DESKTOP();
    const PixelCopy shot = Shoot({Pressing('A', false, true), Typing("/tmp/desk/saved1.txt"), Pressing(VK_LEFT, true),
                                  Pressing(VK_LEFT, true), Pressing(VK_LEFT, true)});
    ASSERT_GT(shot.width, 0) << "the dialog was never shown";
    pixel_test::ExpectMatchesReference(shot, "save_as_typed", {{}, 0.02});
}

TEST_F(SaveDialogPixels, TheFileTypesDropped)
{
    SKIP_WITHOUT_DESKTOP();
    const PixelCopy shot = Shoot({Pressing(VK_TAB), Pressing(VK_F4), Pressing(VK_DOWN)});
    ASSERT_GT(shot.width, 0) << "the dialog was never shown";
    pixel_test::ExpectMatchesReference(shot, "save_as_types_dropped", {{}, 0.02});
}

} // namespace
