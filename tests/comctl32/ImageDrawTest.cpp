// Image lists made from a bitmap resource and drawn into a memory surface:
// the mask colour stays transparent, ILD_BLEND50 mixes with the colour given.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/comctl32/comctl32.h"
#include "platform/kernel32/Resources.h"

namespace {

constexpr DWORD kRed = 0x00FF0000;  // resource pixels are 0x00RRGGBB
constexpr DWORD kWhite = 0x00FFFFFF;
constexpr DWORD kBlack = 0x00000000;

// Two 16 x 16 boxes on red: an empty one, and one with a black mark at (7, 7).
const std::array<DWORD, 32 * 16> kCheckStates = [] {
    std::array<DWORD, 32 * 16> pixels{};
    pixels.fill(kRed);
    for (int image = 0; image < 2; ++image)
        for (int y = 2; y < 13; ++y)
            for (int x = 3; x < 14; ++x) pixels[static_cast<size_t>(y * 32 + image * 16 + x)] = kWhite;
    pixels[7 * 32 + 16 + 7] = kBlack;
    return pixels;
}();

const zx::res::Bitmap kBitmaps[] = {{133, 32, 16, 16, kCheckStates, 0, {}}};

}  // namespace

extern const zx::res::Module g_zavexApplicationResources = {{}, kBitmaps, {}};

namespace {

class Surface {
public:
    Surface() : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateCompatibleBitmap(nullptr, 16, 16)) {
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Surface() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    void Fill(COLORREF colour) {
        RECT all{0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y) & 0x00FFFFFF; }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

TEST(ImageDraw, BitmapResourceBecomesAListOfMaskedImages) {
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

    surface.Fill(blue);
    ASSERT_TRUE(ImageList_Draw(list, 0, surface.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(surface.At(7, 7), RGB(255, 255, 255)) << "image 0 is the empty box";

    surface.Fill(blue);
    ASSERT_TRUE(ImageList_DrawEx(list, 0, surface.dc(), 0, 0, 16, 16, CLR_NONE, RGB(0, 0, 0),
                                 ILD_TRANSPARENT | ILD_BLEND50));
    EXPECT_EQ(surface.At(0, 0), blue);
    const COLORREF mixed = surface.At(4, 3);
    EXPECT_NEAR(GetRValue(mixed), 128, 1) << "half white, half black";
    EXPECT_NEAR(GetBValue(mixed), 128, 1);

    EXPECT_FALSE(ImageList_Draw(list, 2, surface.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(134), 16, 1, RGB(255, 0, 0)), nullptr);
}

TEST(ImageDraw, AMaskBitmapMarksTransparentPixelsWhite) {
    std::vector<DWORD> green(16 * 16, 0x0000FF00);
    std::vector<DWORD> mask(16 * 16, kWhite);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x) mask[static_cast<size_t>(y * 16 + x)] = kBlack;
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

}  // namespace
