/*
 * Checks image lists as objects with handles and as the state images of a list view. One test
 * fills a list from a strip of two images, then destroys it and uses the dead handle again. The
 * other attaches such a list to a real list view, sets an item's state and reads the result from
 * the hit test, the icon's rectangle and the cells of the headless screen. The order matters
 * there: the state image appears only once the item's state selects one and the window has been
 * painted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/comctl32/ListViewWindow.h"

namespace {

constexpr DWORD kMaskPixel = 0x00FF0000; // red, in the bitmap's 0x00RRGGBB pixels
// The same red in the other byte order: a COLORREF keeps red in its low byte.
constexpr COLORREF kMaskColour = RGB(255, 0, 0);

// Two 16 x 16 images on the mask colour: a white box, then a green one.
HBITMAP TwoImageStrip()
{
    std::vector<DWORD> pixels(32 * 16, kMaskPixel);
    for (int image = 0; image < 2; ++image)
        for (int y = 2; y < 13; ++y)
            for (int x = 3; x < 14; ++x)
                pixels[static_cast<size_t>(y * 32 + 16 * image + x)] = image == 0 ? 0x00FFFFFF : 0x0000FF00;
    // CreateBitmap copies the pixels, so the vector may go away here. The caller deletes the
    // bitmap.
    return CreateBitmap(32, 16, 1, 32, pixels.data());
}

TEST(ImageList, AddSplitsTheStripAndHandlesAreCheckedOnEveryUse)
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 2, 1);
    ASSERT_NE(list, nullptr);
    HBITMAP strip = TwoImageStrip();
    // The answer is the index of the first image added, not how many there are; the count below
    // shows that the strip gave two.
    EXPECT_EQ(ImageList_AddMasked(list, strip, kMaskColour), 0);
    DeleteObject(strip); // the list keeps its own copy
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed handle has to be recognised and refused, not followed. The count answers 0 for
    // it, the same as for an empty list.
    EXPECT_FALSE(ImageList_Destroy(list)) << "a destroyed list is not destroyed twice";
    EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR, 1, 1), nullptr);
    EXPECT_EQ(ImageList_LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(133), 16, 1, kMaskColour), nullptr)
        << "no resources are linked into this test";
}

TEST(ImageList, StateImagesMoveTheIconAndAnswerTheStateIconHit)
{
    HWND parent = zx::test::CreateRecordingParent(320, 200);
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 320, 200, parent,
                                nullptr, nullptr, nullptr);
    zx::test::InsertTraceColumns(list);
    zx::test::AppendRow(list, {"System", "2"});
    HIMAGELIST states = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 2, 1);
    HBITMAP strip = TwoImageStrip();
    ImageList_AddMasked(states, strip, kMaskColour);
    // The answer is the list set before, and there was none.
    EXPECT_EQ(SendMessageA(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_STATE, 0)), states);
    RECT icon{};
    // LVM_GETITEMRECT reads from the left field which part of the item is wanted, then overwrites
    // it with the result.
    icon.left = LVIR_ICON;
    SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
    EXPECT_EQ(icon.left, 16);
    LVHITTESTINFO hit{};
    // y = 20 lies in the first row, just below the header, and x = 4 in the 16 pixels kept for the
    // state image. The hit counts although the item has no state image yet.
    hit.pt = {4, 20};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    // Row 0 is the line below the header; the state image takes its first
    // 16 pixels, drawn from its pixels (the strip has no glyphs) with its
    // mask left out: state index 2 is the second image, the green box.
    zx::display::CellGrid& screen = zavex_test::HeadlessScreen();
    const int row = 1;
    // Paints at once, so the cells can be read without pumping messages.
    UpdateWindow(list);
    EXPECT_EQ(screen.cell(0, row).ch, U' ') << "no state image yet\n" << screen.toString();
    LVITEMA state{};
    // State image indexes start at 1 because 0 means none; the index sits in bits 12 to 15, so 2
    // becomes 0x2000.
    state.state = INDEXTOSTATEIMAGEMASK(2);
    // Only the bits named in the mask change; the item's other states stay as they are.
    state.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    UpdateWindow(list);
    EXPECT_EQ(screen.cell(0, row).ch, U'\u2580') << screen.toStyledString();
    // Both halves of the cell are green, so neither the red around the box nor the white of the
    // first image was used.
    EXPECT_EQ(screen.cell(0, row).foreground, RGB(0, 255, 0));
    EXPECT_EQ(screen.cell(0, row).background, RGB(0, 255, 0));
    DestroyWindow(parent);
    DeleteObject(strip);
    // The first test shows that destroying a dead list fails, so success after the window is gone
    // proves that the list outlived it.
    EXPECT_TRUE(ImageList_Destroy(states)) << "the list view does not take the image list with it";
}

} // namespace
