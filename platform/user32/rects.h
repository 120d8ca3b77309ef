/*
 * Computes on RECT values alone; no window or device context is involved.
 */
#pragma once
// Rectangle arithmetic.
#include "platform/user32/handles.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dest, const RECT* source);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
// Cuts b away only where it spans a's full width or height, since the result must stay one
// rectangle.
BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b);
