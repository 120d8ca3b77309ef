/*
 * Does the arithmetic on rectangles that painting and the window frame rely on. Right and bottom
 * edges lie just outside the rectangle, so one with no width or height is empty. Intersecting,
 * uniting and subtracting write an empty result as all zeros and answer FALSE for it. Their
 * destination may be one of the sources.
 */
#include <algorithm>

#include "platform/user32/user32.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* source)
{
    if (!dest || !source)
        return FALSE;
    *dest = *source;
    return TRUE;
}

// Negative amounts shrink, and may turn the edges over: {0, 0, 10, 10} by -6 gives {6, 6, 4, 4},
// which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that only touch share nothing: {0, 0, 10, 10} and {10, 0, 20, 10} meet at left
    // 10, right 10.
    if (IsRectEmpty(&r)) {
        *dest = {};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // An empty source is left out, or its zeros would stretch the union to the origin.
    if (IsRectEmpty(a)) {
        *dest = IsRectEmpty(b) ? RECT{} : *b;
        return !IsRectEmpty(b);
    }
    if (IsRectEmpty(b)) {
        *dest = *a;
        return TRUE;
    }
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Only a full-width or full-height bite out of one side leaves a rectangle.
    RECT r = *a;
    // Here `b` spans the full height, so it can cut the left or right side: {0, 0, 100, 50} less
    // {60, 0, 120, 50} is {0, 0, 60, 50}. The min and max stop at the far edge, so full cover
    // leaves no width.
    if (b->top <= r.top && b->bottom >= r.bottom) {
        if (b->left <= r.left && b->right > r.left)
            r.left = std::min(b->right, r.right);
        else if (b->right >= r.right && b->left < r.right)
            r.right = std::max(b->left, r.left);
    } else if (b->left <= r.left && b->right >= r.right) {
        if (b->top <= r.top && b->bottom > r.top)
            r.top = std::min(b->bottom, r.bottom);
        else if (b->bottom >= r.bottom && b->top < r.bottom)
            r.bottom = std::max(b->top, r.top);
    }
    *dest = IsRectEmpty(&r) ? RECT{} : r;
    return !IsRectEmpty(&r);
}
