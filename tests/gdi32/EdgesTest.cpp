// The 3-D look on pixels: which colour each ring of an edge has on which
// side, the middle filled, and the rectangle left inside the edges.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi32/gdi32.h"

namespace {

// A 6 x 6 bitmap read back as letters, one row a line: L light, D dark
// shadow, H highlight, S shadow, F face, . untouched.
std::string Draw(UINT edge, UINT flags, RECT* adjusted = nullptr)
{
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 6, 6);
    HDC dc = CreateCompatibleDC(nullptr);
    // The old bitmap is kept so that it can be selected back before the clean-up; a bitmap still
    // selected into a context cannot be deleted properly.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, 6, 6};
    // Red is none of the five edge colours looked for below, so a pixel that DrawEdge leaves alone
    // reads back as a dot.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    // BF_ADJUST makes DrawEdge shrink the rectangle it is given, so it gets a copy that can be
    // handed to the caller.
    RECT rect = all;
    EXPECT_TRUE(DrawEdge(dc, &rect, edge, flags));
    if (adjusted)
        *adjusted = rect;
    std::string picture;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // The first match wins, so the letters tell the rings apart only while these five
            // system colours differ.
            picture += c == GetSysColor(COLOR_3DLIGHT)      ? 'L'
                       : c == GetSysColor(COLOR_3DDKSHADOW) ? 'D'
                       : c == GetSysColor(COLOR_3DHILIGHT)  ? 'H'
                       : c == GetSysColor(COLOR_3DSHADOW)   ? 'S'
                       : c == GetSysColor(COLOR_3DFACE)     ? 'F'
                                                            : '.';
        }
        picture += '\n';
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return picture;
}

TEST(Edges, EachEdgeIsTwoRingsLitFromTheTopLeft)
{
    struct Case {
        const char* what;
        UINT edge;
        UINT flags;
        const char* picture;
    };
    // In the raised picture the outer ring is L on the top and left and D on the bottom and right,
    // with H and S inside it. The top right and bottom left corners go to the right and bottom
    // sides. Two rings on each side of 6 pixels leave a 2 x 2 middle.
    const Case cases[] = {
        {"raised, as a button", EDGE_RAISED, BF_RECT | BF_MIDDLE, "LLLLLD\nLHHHSD\nLHFFSD\nLHFFSD\nLSSSSD\nDDDDDD\n"},
        {"sunken, as a pushed button", EDGE_SUNKEN, BF_RECT, "SSSSSH\nSDDDLH\nSD..LH\nSD..LH\nSLLLLH\nHHHHHH\n"},
        {"etched", EDGE_ETCHED, BF_RECT, "SSSSSH\nSHHHSH\nSH..SH\nSH..SH\nSSSSSH\nHHHHHH\n"},
        {"only the bottom side, as a bar's line", EDGE_SUNKEN, BF_BOTTOM,
         "......\n......\n......\n......\nLLLLLL\nHHHHHH\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Draw(c.edge, c.flags), c.picture);
    }
}

TEST(Edges, AdjustLeavesTheRectangleInsideTheEdgesDrawn)
{
    RECT inside{};
    Draw(EDGE_RAISED, BF_RECT | BF_ADJUST, &inside);
    EXPECT_EQ(inside.left, 2);
    EXPECT_EQ(inside.top, 2);
    EXPECT_EQ(inside.right, 4);
    EXPECT_EQ(inside.bottom, 4);
    // One inner ring on two sides moves only left and top, by one pixel each; right and bottom
    // stay at 6.
    Draw(BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_ADJUST, &inside);
    EXPECT_EQ(inside.left, 1);
    EXPECT_EQ(inside.top, 1);
    EXPECT_EQ(inside.right, 6);
    EXPECT_EQ(inside.bottom, 6);
    RECT r{0, 0, 2, 2};
    EXPECT_FALSE(DrawEdge(nullptr, &r, EDGE_RAISED, BF_RECT));
}

} // namespace
