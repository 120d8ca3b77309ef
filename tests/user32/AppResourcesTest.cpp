// The application's own resources, read back through the loaders: the texts
// a user sees, the menu, the keys, the toolbar, the icons and the about box.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/FrameworkIds.h"
#include "platform/kernel32/Resources.h"
#include "platform/windows.h"
#include "res/resource.h"
#include "tests/user32/HeadlessWindows.h"

namespace {

// The length comes from LoadStringA, so a missing id gives an empty string. Texts of more than 255
// characters would be cut by the buffer.
std::string String(UINT id)
{
    char buffer[256];
    int length = LoadStringA(nullptr, id, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// In a command's string, the part before the line break is the status bar prompt and the part
// after it the tooltip. Comparing whole strings catches a lost break or blank, which would move
// text from one to the other.
TEST(AppResources, StringsKeepTheirExactTextsPromptsAndTooltips)
{
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {ID_TRACE_STOP, "Stop spying \nStop"}, // the blank before the tooltip belongs to the prompt
        {ID_TRACE_START, "Start spying\nStart"},
        {ID_VIEW_AUTOSCROLL, "Automatically scrolls list view"},
        {AFX_IDS_APP_TITLE, "Zavex"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {IDR_MAIN, "Zavex\ntxt\nZavexG\ntxt files(*.txt)\n.txt\nZavexGui.Document\nZavexG Document\n"},
        {ID_FILE_MRU_FILE16, "Open this document"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.id), c.text) << c.id;
    // The system menu's prompts follow its commands: one string per command.
    EXPECT_EQ(String(AFX_IDS_SCSIZE + (SC_CLOSE - SC_SIZE) / 16),
              "Close the active window and prompts to save the documents");
    // System commands are 16 apart, so the division turns them into consecutive string ids:
    // SC_RESTORE - SC_SIZE is 0xF120 - 0xF000 = 0x120, and 0x120 / 16 = 18, the 18th id after
    // AFX_IDS_SCSIZE.
    EXPECT_EQ(String(AFX_IDS_SCSIZE + (SC_RESTORE - SC_SIZE) / 16), "Restore the window to normal size");
    EXPECT_EQ(String(AFX_IDS_SCSIZE + (SC_TASKLIST - SC_SIZE) / 16), "Activate Task List");

    // Six bytes hold five characters and the terminator, and the returned length leaves the
    // terminator out.
    char small[6];
    EXPECT_EQ(LoadStringA(nullptr, ID_TRACE_START, small, sizeof small), 5); // cut to fit, terminated
    EXPECT_STREQ(small, "Start");
    // Cleared first, so the error read below must come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadStringA(nullptr, 4242, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(AppResources, MainMenuLoadsWithItsPopupsMarksAndStates)
{
    HMENU bar = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MAIN));
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    const char* titles[] = {"&File", "&Edit", "&View", "&Help"};
    for (int i = 0; i < 4; ++i) {
        char text[32];
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
        EXPECT_TRUE(GetSubMenu(bar, i));
    }
    // This handle is used again after the bar is destroyed, to see whether the popup went too.
    HMENU file = GetSubMenu(bar, 0);
    // Separators report the id 0, so the zeros in the expected list mark where the groups are
    // divided.
    std::vector<UINT> fileIds;
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        fileIds.push_back(GetMenuItemID(file, i));
    EXPECT_EQ(fileIds, (std::vector<UINT>{ID_FILE_SAVE_AS, 0, ID_FILE_MRU_FILE1, 0, ID_APP_EXIT}));
    // Asking the bar by command also searches its popups, so no popup has to be fetched for these
    // states.
    EXPECT_TRUE(GetMenuState(bar, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(bar, ID_VIEW_AUTOSCROLL, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(bar, ID_EDIT_UNDO, MF_BYCOMMAND) & MF_GRAYED);
    char saveAs[64];
    GetMenuStringA(bar, ID_FILE_SAVE_AS, saveAs, sizeof saveAs, MF_BYCOMMAND);
    EXPECT_STREQ(saveAs, "&Save As\tCtrl+S");
    // Start, Stop, Process filter and Clear are offered on the toolbar only.
    for (UINT command : {ID_TRACE_START, ID_TRACE_STOP, ID_TRACE_FILTER, ID_TRACE_CLEAR, ID_FILE_SAVE})
        EXPECT_EQ(GetMenuState(bar, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(file)); // its popups went with it
}

// The nine toolbar items are six buttons and three separators. Separators have no picture, so the
// strip is 6 x 16 = 96 pixels wide and has six glyphs; a new button needs a change to both
// resources.
TEST(AppResources, ToolbarAndItsBitmapHoldSixButtonsWithGlyphs)
{
    const zx::res::Toolbar* toolbar = zx::res::FindToolbar(IDR_MAIN);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(std::vector<WORD>(toolbar->items.begin(), toolbar->items.end()),
              (std::vector<WORD>{ID_FILE_SAVE, ID_SEPARATOR, ID_TRACE_START, ID_TRACE_STOP, ID_SEPARATOR,
                                 ID_TRACE_FILTER, ID_TRACE_CLEAR, ID_SEPARATOR, ID_APP_ABOUT}));
    const zx::res::Bitmap* strip = zx::res::FindBitmap(IDR_MAIN);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->width, 96);
    EXPECT_EQ(strip->height, 16);
    EXPECT_EQ(strip->colours, 16);
    EXPECT_EQ(strip->glyphs.size(), 6u);
}

TEST(AppResources, IconsComeInTwoSizesAndAreShared)
{
    // Image order matters here: the 32-pixel image comes first and the 16-pixel one second.
    for (WORD id : {WORD{IDR_MAIN}, WORD{IDI_DOCUMENT}}) {
        const zx::res::Icon* icon = zx::res::FindIcon(id);
        ASSERT_TRUE(icon) << id;
        ASSERT_EQ(icon->images.size(), 2u);
        EXPECT_EQ(icon->images[0].width, 32);
        EXPECT_EQ(icon->images[1].width, 16);
        EXPECT_EQ(icon->images[0].colours, 16);
        EXPECT_FALSE(icon->images[0].glyphs.empty());
    }
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAIN));
    EXPECT_TRUE(icon);
    // Loading the same id again must return the same handle, not a second copy.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAIN)), icon);
    EXPECT_FALSE(LoadIconA(nullptr, MAKEINTRESOURCEA(4242)));
    EXPECT_TRUE(LoadIconA(nullptr, IDI_EXCLAMATION));
    EXPECT_NE(LoadIconA(nullptr, IDI_EXCLAMATION), icon);
    // Shared icons outlive DestroyIcon: the next load gives the same handle.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(IDR_MAIN)), icon);
    EXPECT_FALSE(DestroyIcon(nullptr));
    // The address of a local variable is a non-null value that was never an icon handle, so
    // refusing null alone would not be enough.
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(&icon))) << "not an icon";
}

// Dialog items are checked by position, so reordering them in the resource breaks this test even
// if the box looks the same.
TEST(AppResources, AboutBoxAndVersionBlock)
{
    const zx::res::Dialog* about = zx::res::FindDialog(IDD_ABOUT);
    ASSERT_TRUE(about);
    EXPECT_STREQ(about->caption, "About Zavex");
    EXPECT_EQ(about->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(about->cx, 229);
    EXPECT_EQ(about->cy, 90);
    ASSERT_EQ(about->items.size(), 6u);
    const zx::res::DialogItem& ok = about->items[3];
    EXPECT_EQ(ok.id, IDOK);
    // The mask keeps only the button type and the two flags of interest, so other style bits may
    // change freely.
    EXPECT_EQ(ok.style & (BS_TYPEMASK | WS_TABSTOP | WS_GROUP), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP);
    EXPECT_EQ((std::vector<short>{ok.x, ok.y, ok.cx, ok.cy}), (std::vector<short>{190, 7, 32, 14}));
    EXPECT_STREQ(about->items[1].text, "Zavex GUI Version 1.0(beta)");
    EXPECT_TRUE(about->items[1].style & SS_NOPREFIX);
    EXPECT_EQ(about->items[2].style & SS_TYPEMASK, SS_CENTER);
    // Every item except the OK button at index 3 has the id 0xFFFF, which is -1 as a 16-bit value:
    // static items no code needs to address.
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u})
        EXPECT_EQ(about->items[i].id, 0xFFFF) << i;
    // All items but the first start a group of their own.
    for (std::size_t i : {1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(about->items[i].style & WS_GROUP) << i;
    EXPECT_FALSE(about->items[0].style & WS_GROUP);

    const zx::res::Module& module = zx::res::ApplicationResources();
    EXPECT_EQ(module.language, 0x0409);
    // Must stop the test when the block is absent, since the lines below read through this
    // pointer.
    ASSERT_TRUE(module.version);
    EXPECT_EQ(module.version->fileVersion[0], 1);
    EXPECT_EQ(module.version->flagsMask, 0x3Fu);
    EXPECT_EQ(module.version->os, 0x40004u);
    EXPECT_EQ(module.version->type, 1u);
    EXPECT_EQ(module.version->codePage, 1200);
    // Collecting the strings by key makes the checks independent of their order. A repeated key
    // would collapse into one, so the final size of 8 counts distinct keys, and at() throws if a
    // key is missing.
    std::map<std::string, std::string> values;
    for (const zx::res::VersionString& s : module.version->strings)
        values[s.key] = s.value;
    // The key has to be present even though its value is empty.
    EXPECT_EQ(values.at("CompanyName"), "");
    EXPECT_EQ(values.at("OriginalFilename"), "ZavexGui.EXE");
    EXPECT_EQ(values.at("ProductName"), "ZavexGui Application");
    EXPECT_EQ(values.size(), 8u);
}

} // namespace
