// Image lists made from a bitmap resource and drawn into a memory surface:
// the mask colour stays transparent, ILD_BLEND50 mixes with the colour given,
// the glyphs of the resource are left aside. On the cell screen the same
// images show as their glyphs, however the list was made.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/CImageList.h"
#include "platform/comctl32/comctl32.h"
#include "platform/display/CellGrid.h"
#include "platform/gdi32/DeviceContext.h"
#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/Resources.h"
#include "tests/support/CellScreen.h"

namespace {

constexpr DWORD kRed = 0x00FF0000; // resource pixels are 0x00RRGGBB
constexpr DWORD kWhite = 0x00FFFFFF;
constexpr DWORD kBlack = 0x00000000;

// Two 16 x 16 boxes on red: an empty one, and one with a black mark at (7, 7).
const std::array<DWORD, 32 * 16> kCheckStates = [] {
    // Both images lie side by side in rows of 32 pixels, so pixel (x, y) of an image is at y * 32
    // + image * 16 + x. The black mark in image 1 is therefore at 7 * 32 + 16 + 7 = 247.
    std::array<DWORD, 32 * 16> pixels{};
    pixels.fill(kRed);
    for (int image = 0; image < 2; ++image)
        for (int y = 2; y < 13; ++y)
            for (int x = 3; x < 14; ++x)
                pixels[static_cast<size_t>(y * 32 + image * 16 + x)] = kWhite;
    pixels[7 * 32 + 16 + 7] = kBlack;
    return pixels;
}();

// A 16-pixel image covers two cells of 8 pixels, so each glyph string is two characters long: the
// box and a space.
const char* const kCheckGlyphs[] = {"\u2610 ", "\u2611 "};

// 133 is the only bitmap id known to this program; the tests use 134 as the unknown one.
const zx::res::Bitmap kBitmaps[] = {{133, 32, 16, 16, kCheckStates, 16, kCheckGlyphs}};

} // namespace

// A const object at namespace scope has internal linkage unless it is declared extern, and the
// resource code could not link to it then. For the same reason it stands outside the unnamed
// namespace.
extern const zx::res::Module g_zavexApplicationResources = {{}, kBitmaps, {}};

namespace {

// A 16 x 16 memory bitmap to draw on, selected into its own device context for as long as the
// object lives.
class Surface {
public:
    Surface() : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateCompatibleBitmap(nullptr, 16, 16))
    {
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Surface()
    {
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back in first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    void Fill(COLORREF colour)
    {
        RECT all{0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    // The mask drops the top byte, so the result compares directly with RGB values.
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y) & 0x00FFFFFF; }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

TEST(ImageDraw, BitmapResourceBecomesAListOfMaskedImages)
{
    // The strip is 32 wide and an image 16, hence two images. The colour is a COLORREF with red in
    // the low byte, while the resource's pixels have red in the third; both name the same red.
    HIMAGELIST list = ImageList_LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(133), 16, 1, RGB(255, 0, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);

    Surface surface;
    const COLORREF blue = RGB(0, 0, 255);
    surface.Fill(blue);
    ASSERT_TRUE(ImageList_Draw(list, 1, surface.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(surface.At(0, 0), blue) << "the mask colour is transparent";
    EXPECT_EQ(surface.At(4, 3), RGB(255, 255, 255));
    EXPECT_EQ(surface.At(7, 7), RGB(0, 0, 0));

    // Transparent drawing leaves what is underneath, so without a new fill the black mark of image
    // 1 could show through here.
    surface.Fill(blue);
    ASSERT_TRUE(ImageList_Draw(list, 0, surface.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(surface.At(7, 7), RGB(255, 255, 255)) << "image 0 is the empty box";

    surface.Fill(blue);
    // Blending white half and half with black gives 127.5, so the checks accept a difference of 1
    // from 128 in either direction.
    ASSERT_TRUE(
        ImageList_DrawEx(list, 0, surface.dc(), 0, 0, 16, 16, CLR_NONE, RGB(0, 0, 0), ILD_TRANSPARENT | ILD_BLEND50));
    EXPECT_EQ(surface.At(0, 0), blue);
    const COLORREF mixed = surface.At(4, 3);
    EXPECT_NEAR(GetRValue(mixed), 128, 1) << "half white, half black";
    EXPECT_NEAR(GetBValue(mixed), 128, 1);

    // Valid indexes are 0 and 1.
    EXPECT_FALSE(ImageList_Draw(list, 2, surface.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(134), 16, 1, RGB(255, 0, 0)), nullptr);
}

TEST(ImageDraw, AMaskBitmapMarksTransparentPixelsWhite)
{
    std::vector<DWORD> green(16 * 16, 0x0000FF00);
    // White in a mask means transparent and black means drawn, so only the 4 x 4 square from 6 to
    // 9 shows. That is why (0, 0) stays blue and (8, 8) turns green.
    std::vector<DWORD> mask(16 * 16, kWhite);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            mask[static_cast<size_t>(y * 16 + x)] = kBlack;
    HBITMAP image = CreateBitmap(16, 16, 1, 32, green.data());
    HBITMAP maskBitmap = CreateBitmap(16, 16, 1, 32, mask.data());
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_Add(list, image, maskBitmap), 0);
    DeleteObject(image);
    DeleteObject(maskBitmap);
    Surface surface;
    surface.Fill(RGB(0, 0, 255));
    ASSERT_TRUE(ImageList_Draw(list, 0, surface.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(surface.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(surface.At(8, 8), RGB(0, 255, 0));
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1) << "no bitmap";
    ImageList_Destroy(list);
}

// A screen of 6 x 1 cells on green and a device context drawing on it in navy.
class CellSurface : public zavex_test::CellScreen {
public:
    static constexpr COLORREF kGreen = RGB(0, 255, 0);
    static constexpr COLORREF kNavy = RGB(0, 0, 128);
    CellSurface() : CellScreen(6, 1)
    { // 8 x 16 cells, as the cases count
        Fill(kGreen);
        // Glyphs are drawn in the text colour, so navy in a cell shows that a glyph was drawn and
        // not the image's pixels.
        SetTextColor(dc(), kNavy);
    }
};

// Builds a list by hand from the bitmap resource, with or without a mask. The caller owns the
// result and has to destroy it.
HIMAGELIST AddedToANewList(bool masked)
{
    HBITMAP bitmap = LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(133));
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR | (masked ? ILC_MASK : 0), 2, 1);
    if (masked)
        ImageList_AddMasked(list, bitmap, RGB(255, 0, 0));
    else
        ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap); // the list keeps its own copy, glyphs with it
    return list;
}

TEST(ImageDraw, OnTheCellScreenEveryListFromTheResourceShowsItsGlyphsInTheTextColour)
{
    // One way of getting a list from the resource. The test destroys what make returns, so each
    // route has to hand over ownership.
    struct Route {
        const char* what;
        std::function<HIMAGELIST()> make;
    };
    const Route routes[] = {
        {"ImageList_LoadBitmapA",
         [] { return ImageList_LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(133), 16, 1, RGB(255, 0, 0)); }},
        {"CImageList::Create from the bitmap id",
         [] {
             CImageList images;
             images.Create(133, 16, 1, RGB(255, 0, 0));
             // Without Detach the CImageList would destroy the list at the end of this function
             // and the caller would get a dead handle.
             return images.Detach();
         }},
        {"LoadBitmapA, then ImageList_AddMasked", [] { return AddedToANewList(true); }},
        {"LoadBitmapA, then ImageList_Add", [] { return AddedToANewList(false); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        HIMAGELIST list = route.make();
        ASSERT_NE(list, nullptr);
        CellSurface surface;
        ASSERT_TRUE(ImageList_Draw(list, 0, surface.dc(), 0, 0, ILD_TRANSPARENT));
        // 24 pixels are three cells of 8, so this image starts in column 3. Column 2 stays
        // untouched, which gives the two spaces between the boxes in the expected text.
        ASSERT_TRUE(ImageList_Draw(list, 1, surface.dc(), 24, 0, ILD_TRANSPARENT));
        EXPECT_EQ(surface.Text(), "\u2610  \u2611\n");
        for (int column : {0, 3}) {
            EXPECT_EQ(surface.Cell(column).foreground, CellSurface::kNavy) << column;
            // This holds for the list without a mask too, although its pixels still contain the
            // red: with a glyph the pixels are not painted.
            EXPECT_EQ(surface.Cell(column).background, CellSurface::kGreen) << column;
        }
        // The glyph goes with its image, not with its place in the list.
        ASSERT_TRUE(ImageList_Remove(list, 0));
        // The second image has moved to index 0 and must bring its own glyph along, replacing the
        // empty box in the same cell.
        ASSERT_TRUE(ImageList_Draw(list, 0, surface.dc(), 0, 0, ILD_TRANSPARENT));
        EXPECT_EQ(surface.Cell(0).ch, U'\u2611');
        EXPECT_TRUE(ImageList_Destroy(list));
    }
}

TEST(ImageDraw, OnTheCellScreenAnImageWithoutAGlyphIsDrawnFromItsPixels)
{
    std::vector<DWORD> white(16 * 16, kWhite);
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, white.data());
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR, 1, 1);
    ASSERT_EQ(ImageList_Add(list, bitmap, nullptr), 0);
    DeleteObject(bitmap);
    CellSurface surface;
    ASSERT_TRUE(ImageList_Draw(list, 0, surface.dc(), 0, 0, ILD_TRANSPARENT));
    // The upper half block shows two colours in one cell: the foreground for the upper half, the
    // background for the lower.
    EXPECT_EQ(surface.Cell(0).ch, U'\u2580') << "an upper half block in the pixels' colours";
    EXPECT_EQ(surface.Cell(0).foreground, RGB(255, 255, 255));
    ImageList_Destroy(list);
}

// Which part of a strip of 16-pixel images stands for one image, and so
// shows that image's glyph.
TEST(ImageDraw, APartHasAGlyphWhenItIsOneImageFromItsLeftEdge)
{
    // With 16-pixel images the glyph's index is the part's left edge divided by 16, provided that
    // the edge is a multiple of 16 and the part is no wider than one image. Left 16 gives "b",
    // left 8 gives nothing, and left 32 gives index 2, beyond the two glyphs.
    const std::vector<std::string> glyphs = {"a", "b"};
    struct Case {
        const char* what;
        zx::display::PixelRect source;
        int glyphWidth;
        std::string_view glyph;
    };
    const Case cases[] = {
        {"the first image", {0, 0, 16, 16}, 16, "a"},
        {"the second image", {16, 0, 32, 16}, 16, "b"},
        {"the left part of an image", {16, 0, 24, 16}, 16, "b"},
        {"a part from inside an image", {8, 0, 24, 16}, 16, ""},
        {"two images at once", {0, 0, 32, 16}, 16, ""},
        {"an image beyond the glyphs", {32, 0, 48, 16}, 16, ""},
        {"an empty part", {16, 0, 16, 16}, 16, ""},
        {"left of the strip", {-16, 0, 0, 16}, 16, ""},
        {"a strip without glyph width", {0, 0, 16, 16}, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zx::gdi32::GlyphOfPart(c.glyphWidth, glyphs, c.source), c.glyph) << c.what;
}

TEST(ImageDraw, LoadBitmapGivesTheResourcesPixelsAndNothingForAnUnknownId)
{
    HBITMAP bitmap = LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(133));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    // GetObjectA returns the number of bytes it wrote, so a full BITMAP is the sign of success.
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 32);
    EXPECT_EQ(info.bmHeight, 16);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0)) << "0x00RRGGBB read as a colour";
    // x = 23 is column 7 of the second image, where the black mark is.
    EXPECT_EQ(GetPixel(dc, 16 + 7, 7), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // Clears an error left by an earlier call, so the code checked below must come from this load.
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(134)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // Ids travel as small numbers cast to a pointer; a real string pointer is a name and finds
    // nothing.
    EXPECT_EQ(LoadBitmapA(nullptr, "IDB_CHECK_STATES"), nullptr) << "resources are known by number only";
}

} // namespace
