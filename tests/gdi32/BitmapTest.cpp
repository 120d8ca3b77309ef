// Bitmaps and what image lists draw with: masked and 50 % blended parts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi32/gdi32.h"

namespace {

// 24-bit rows, padded to 2 bytes.
std::vector<BYTE> Pixels24(int width, int height, const std::vector<COLORREF>& pixels)
{
    // Rounds the row's bits up to whole 16-bit words: a width of 1 gives 39 / 16 * 2 = 4 bytes,
    // one of them padding, and a width of 4 gives 12 with none.
    int rowBytes = (width * 24 + 15) / 16 * 2;
    std::vector<BYTE> bits(static_cast<std::size_t>(rowBytes) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixels[static_cast<std::size_t>(y) * width + x];
            // Each pixel is stored blue first, then green, then red.
            BYTE* p = &bits[static_cast<std::size_t>(y) * rowBytes + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return bits;
}

constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Each test starts with a white 2 x 1 target selected into m_dc, so a pixel that drawing skips
// stays recognisable, and with the four-pixel strip as the source.
class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two 2 x 1 images side by side: [red, mask] [blue, blue].
        auto bits = Pixels24(4, 1, {kRed, kMask, kBlue, kBlue});
        m_strip = CreateBitmap(4, 1, 1, 24, bits.data());
        m_target = CreateCompatibleBitmap(nullptr, 2, 1);
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_target);
        RECT all{0, 0, 2, 1};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(m_dc, &all, white);
        DeleteObject(white);
    }
    void TearDown() override
    {
        // The target must leave the device context first, since GDI does not delete a bitmap that
        // is still selected.
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        DeleteObject(m_strip);
        DeleteObject(m_target);
    }
    HBITMAP m_strip = nullptr;
    HBITMAP m_target = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

TEST_F(BitmapTest, CreateBitmapReadsRowsAndReportsItsSize)
{
    BITMAP info{};
    ASSERT_EQ(GetObjectA(m_strip, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 24);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, m_strip);
    EXPECT_EQ(GetPixel(source, 0, 0), kRed);
    EXPECT_EQ(GetPixel(source, 3, 0), kBlue);
    // The strip is 4 wide, so x = 4 is the first column outside it.
    EXPECT_EQ(GetPixel(source, 4, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(source, old), reinterpret_cast<HGDIOBJ>(m_strip)) << "selecting hands back the previous";
    DeleteDC(source);
    // These sizes must yield no handle, which is why nothing is deleted afterwards.
    EXPECT_EQ(CreateBitmap(0, 1, 1, 24, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 1, 1, 24, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 16384, 16384), nullptr) << "a gigabyte of pixels is refused";
}

TEST_F(BitmapTest, MaskColourLeavesTheTargetShowingThrough)
{
    // Source and target both start at 0, 0; without a blend colour the red arrives unchanged.
    ASSERT_TRUE(zx::gdi32::DrawBitmapPart(m_dc, 0, 0, m_strip, 0, 0, 2, 1, kMask, std::nullopt));
    EXPECT_EQ(GetPixel(m_dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(m_dc, 1, 0), RGB(255, 255, 255));
}

TEST_F(BitmapTest, BlendMixesEveryDrawnPixelHalfAndHalf)
{
    // Reads the blue image at x = 2 and mixes it with the given black, not with the white target:
    // 255 / 2 rounds down to 127, while white would have given (127, 127, 255).
    ASSERT_TRUE(zx::gdi32::DrawBitmapPart(m_dc, 0, 0, m_strip, 2, 0, 2, 1, kMask, RGB(0, 0, 0)));
    EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(0, 0, 127));
    // Red with white keeps 255 in red and gets 127 in the others. The second pixel is masked, so
    // it still holds the first draw's result; the order of the two draws matters.
    ASSERT_TRUE(zx::gdi32::DrawBitmapPart(m_dc, 0, 0, m_strip, 0, 0, 2, 1, kMask, RGB(255, 255, 255)));
    EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(255, 127, 127));
    EXPECT_EQ(GetPixel(m_dc, 1, 0), RGB(0, 0, 127)) << "masked pixel untouched";
}

TEST_F(BitmapTest, BitBltCopiesAndTransparentBltSkipsTheTransparentColour)
{
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, m_strip);
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 2, 1, source, 0, 0, SRCCOPY));
    // A plain copy gives the mask colour no special meaning.
    EXPECT_EQ(GetPixel(m_dc, 1, 0), kMask);
    // Lays down blue first, so the pixel that TransparentBlt skips can be told from one it copied.
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 2, 1, source, 2, 0, SRCCOPY));
    ASSERT_TRUE(TransparentBlt(m_dc, 0, 0, 2, 1, source, 0, 0, 2, 1, kMask));
    EXPECT_EQ(GetPixel(m_dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(m_dc, 1, 0), kBlue);
    // Frees the strip from this context so that TearDown can delete it.
    SelectObject(source, old);
    DeleteDC(source);
}

TEST_F(BitmapTest, StockObjectsSurviveDeletion)
{
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success yet leaves it usable, unlike the brush created
    // below, whose handle no longer has a type once deleted.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
    HBRUSH own = CreateSolidBrush(kRed);
    EXPECT_TRUE(DeleteObject(own));
    EXPECT_EQ(GetObjectType(ToGdiObject(own)), 0u);
}

} // namespace
