/*
 * Checks the rectangle helpers through tables of cases, each combining one rectangle with the same
 * 10 by 10 square. Both the returned flag and the written rectangle are compared, since an empty
 * result has to return FALSE and be all zeros. Right and bottom edges are exclusive throughout.
 */
#include <gtest/gtest.h>

#include "platform/user32/user32.h"

namespace {

constexpr RECT kSquare{0, 0, 10, 10};
constexpr RECT kEmpty{};

struct RectCase {
    const char* what;
    RECT other;
    RECT expected;
    BOOL nonEmpty;
};

void ExpectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_TRUE(EqualRect(&actual, &expected))
        << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom;
}

TEST(SubtractRect, OnlyABiteAcrossAWholeSideShrinksTheRectangle)
{
    // The first bite spans -1 to 11 and so covers the full height, which moves the left edge to 4.
    // One spanning only 2 to 8 would leave a notched shape that no RECT can hold, so the square
    // stays whole.
    const RectCase cases[] = {
        {"bite from the left", {-5, -1, 4, 11}, {4, 0, 10, 10}, TRUE},
        {"bite from the right", {6, 0, 20, 10}, {0, 0, 6, 10}, TRUE},
        {"bite from the top", {0, -2, 10, 3}, {0, 3, 10, 10}, TRUE},
        {"bite from the bottom", {-1, 7, 11, 12}, {0, 0, 10, 7}, TRUE},
        {"hole in the middle", {3, 3, 6, 6}, kSquare, TRUE},
        {"left bite not the whole height", {-5, 2, 4, 8}, kSquare, TRUE},
        {"beside it, full height", {20, 0, 30, 10}, kSquare, TRUE},
        {"covered whole", {-1, -1, 11, 11}, kEmpty, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with values no case expects, so a call that writes nothing is caught.
        RECT result{1, 2, 3, 4};
        EXPECT_EQ(SubtractRect(&result, &kSquare, &c.other), c.nonEmpty);
        ExpectRect(result, c.expected);
    }
}

TEST(UnionRect, EmptyRectanglesAddNothing)
{
    // The last rectangle has no width. Taking plain minimums and maximums would stretch the result
    // to {0, 0, 50, 60}.
    const RectCase cases[] = {
        {"apart", {20, 5, 30, 15}, {0, 0, 30, 15}, TRUE},
        {"inside", {2, 2, 4, 4}, kSquare, TRUE},
        {"an empty one far away", {50, 50, 50, 60}, kSquare, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RECT result{};
        EXPECT_EQ(UnionRect(&result, &kSquare, &c.other), c.nonEmpty);
        ExpectRect(result, c.expected);
        EXPECT_EQ(UnionRect(&result, &c.other, &kSquare), c.nonEmpty) << "either order";
        ExpectRect(result, c.expected);
    }
    RECT result{1, 2, 3, 4};
    // Empty although its coordinates are not zero, which shows that the result is cleared and not
    // copied from an input.
    const RECT alsoEmpty{5, 5, 5, 9};
    EXPECT_FALSE(UnionRect(&result, &kEmpty, &alsoEmpty));
    ExpectRect(result, kEmpty);
}

TEST(IntersectRect, RectanglesThatOnlyTouchShareNothing)
{
    // The overlap takes the larger left and top and the smaller right and bottom. The touching
    // pair would run from 10 to 10, which is empty.
    const RectCase cases[] = {
        {"overlapping", {5, -5, 15, 5}, {5, 0, 10, 5}, TRUE},
        {"touching on the right", {10, 0, 20, 10}, kEmpty, FALSE},
        {"apart", {30, 30, 40, 40}, kEmpty, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RECT result{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&result, &kSquare, &c.other), c.nonEmpty);
        ExpectRect(result, c.expected);
    }
}

TEST(RectHelpers, RefuseMissingRectangles)
{
    RECT result{};
    EXPECT_FALSE(CopyRect(&result, nullptr));
    EXPECT_FALSE(CopyRect(nullptr, &kSquare));
    EXPECT_FALSE(UnionRect(&result, &kSquare, nullptr));
    EXPECT_FALSE(SubtractRect(nullptr, &kSquare, &kSquare));
    EXPECT_TRUE(CopyRect(&result, &kSquare));
    ExpectRect(result, kSquare);
}

} // namespace
