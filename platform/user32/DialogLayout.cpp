/*
 * Turns a dialog template into pixel rectangles and picks the window's place on the screen.
 * LayOutDialog comes first: it scales the client area and the controls, then adds the frame around
 * the client area. WidenCutLabels may then stretch labels in that layout, which has to happen
 * before windows are created from it. ButtonsToKeepOnScreen reads the same layout and yields the
 * part that PlaceOnScreen tries to keep visible. Controls are in client coordinates and placement
 * works in window coordinates, with clientOrigin linking the two.
 */
#include "platform/user32/DialogLayout.h"

#include "platform/user32/FrameLayout.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zx::user32 {

namespace {

// Rounds halves away from zero: 7 units with base 6 per 4 give 42, then 44 / 4 = 11, and -7 gives
// -11. Negative values are mirrored because integer division truncates towards zero. The product
// is 64-bit so that it can't overflow.
LONG Scaled(LONG units, int base, int per)
{
    const long long scaled = static_cast<long long>(units) * base;
    const long long half = per / 2;
    return static_cast<LONG>(scaled >= 0 ? (scaled + half) / per : -((-scaled + half) / per));
}

FrameMetrics DialogFrameMetrics(const DialogMetrics& metrics)
{
    FrameMetrics frame;
    frame.border = frame.dialogFrame = frame.sizingFrame = metrics.frameBorder;
    frame.captionHeight = metrics.captionHeight;
    frame.managerFrames = metrics.managerFrames;
    return frame;
}

} // namespace

// Edges are scaled, not widths, so controls that touch in units still touch in pixels.
RECT DialogUnitsToPixels(const RECT& units, DialogBaseUnits base)
{
    return {Scaled(units.left, base.baseX, 4), Scaled(units.top, base.baseY, 8), Scaled(units.right, base.baseX, 4),
            Scaled(units.bottom, base.baseY, 8)};
}

DialogLayout LayOutDialog(const DLGTEMPLATE& dialogTemplate, const DialogMetrics& metrics)
{
    const DialogBaseUnits base = metrics.base;
    DialogLayout layout;
    RECT area = DialogUnitsToPixels({0, 0, dialogTemplate.cx, dialogTemplate.cy}, base);
    AdjustForFrame(area,
                   FrameStyle{(dialogTemplate.style & ~WS_CHILD) | WS_POPUP, DialogExStyle(dialogTemplate), false},
                   DialogFrameMetrics(metrics));
    layout.window = {area.right - area.left, area.bottom - area.top};
    // The client area began at 0,0, so the frame pushes left and top below zero: an area starting
    // at -3,-23 gives the origin 3,23.
    layout.clientOrigin = {-area.left, -area.top};
    // A bordered control's border is its own frame, inside its window.
    for (const zx::res::DialogItem& item : dialogTemplate.items)
        layout.controls.push_back(DialogUnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy}, base));
    return layout;
}

DWORD DialogExStyle(const DLGTEMPLATE& dialogTemplate)
{
    return dialogTemplate.exStyle | ((dialogTemplate.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
}

namespace {

// Rounds down for negatives too: with step 4, 7 gives 4 and -7 gives -8. The step must be at least
// 1, which PlaceOnScreen ensures.
LONG FloorToStep(LONG value, LONG step)
{
    return value >= 0 ? value / step * step : -((-value + step - 1) / step * step);
}

// The window's start along one axis of the screen.
LONG PlaceAlong(LONG window, LONG screen, LONG step, LONG keepStart, LONG keepEnd)
{
    if (window <= screen)
        return FloorToStep((screen - window) / 2, step);
    LONG at = 0;
    // The overhang is rounded up to a whole step: screen 100, keepEnd 130 and step 8 give -32, so
    // keep ends at 98.
    if (keepEnd > screen)
        at = -FloorToStep(keepEnd - screen + step - 1, step); // keep's end shows
    // Continuing with keepStart 10, -32 would put its start at -22, so the window moves only to -8
    // and keep starts at 2.
    if (at + keepStart < 0)
        at = -FloorToStep(keepStart, step); // keep is longer than the screen: its start shows
    return at;
}

// Class names compare without case; `upper` is given in capitals.
bool IsClass(const char* name, std::string_view upper)
{
    return name != nullptr && std::ranges::equal(std::string_view(name), upper, [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

bool IsDefaultPushButton(const zx::res::DialogItem& item)
{
    // The button type is a number, not flags, so the whole field is compared. The class matters as
    // well, since other classes give the same style bits other meanings.
    return (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsClass(item.className, "BUTTON");
}

} // namespace

POINT PlaceOnScreen(SIZE window, SIZE screen, SIZE grain, RECT keep)
{
    const LONG stepX = std::max<LONG>(grain.cx, 1), stepY = std::max<LONG>(grain.cy, 1);
    return {PlaceAlong(window.cx, screen.cx, stepX, keep.left, keep.right),
            PlaceAlong(window.cy, screen.cy, stepY, keep.top, keep.bottom)};
}

RECT ButtonsToKeepOnScreen(const DLGTEMPLATE& dialogTemplate, const DialogLayout& layout)
{
    RECT keep{};
    for (std::size_t i = 0; i < dialogTemplate.items.size() && i < layout.controls.size(); ++i) {
        const zx::res::DialogItem& item = dialogTemplate.items[i];
        if (item.id == IDCANCEL || IsDefaultPushButton(item)) {
            RECT both;
            UnionRect(&both, &keep, &layout.controls[i]);
            keep = both;
        }
    }
    // An empty keep stays all zeros, which PlaceAlong takes as no demand.
    if (!IsRectEmpty(&keep))
        OffsetRect(&keep, layout.clientOrigin.x, layout.clientOrigin.y);
    return keep;
}

namespace {

bool IsOneLineLeftLabel(const zx::res::DialogItem& item, const RECT& r, int lineHeight)
{
    return IsClass(item.className, "STATIC") && (item.style & SS_TYPEMASK) == SS_LEFT && item.text && *item.text &&
           r.bottom - r.top < 2 * lineHeight;
}

// Edges are half-open: a row ending at 20 and one starting at 20 don't overlap.
bool RowsOverlap(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }

} // namespace

void WidenCutLabels(const DLGTEMPLATE& dialogTemplate, DialogLayout& layout, LONG clientWidth, int lineHeight,
                    MeasureText measure, void* context)
{
    const std::size_t n = std::min(dialogTemplate.items.size(), layout.controls.size());
    for (std::size_t i = 0; i < n; ++i) {
        RECT& label = layout.controls[i];
        if (!IsOneLineLeftLabel(dialogTemplate.items[i], label, lineHeight))
            continue;
        const LONG wanted = label.left + measure(context, dialogTemplate.items[i].text);
        if (wanted <= label.right)
            continue;
        LONG limit = clientWidth;
        for (std::size_t j = 0; j < n; ++j) {
            const RECT& other = layout.controls[j];
            // Only controls starting at or beyond the label's right edge limit it; one already
            // overlapping it does not.
            if (j != i && other.left >= label.right && RowsOverlap(label, other))
                limit = std::min(limit, other.left);
        }
        // Never shrinks a label. One spanning 10 to 50 with 70 pixels of text wants 80, but a
        // neighbour at 60 stops it there.
        label.right = std::max(label.right, std::min(wanted, limit));
    }
}

} // namespace zx::user32
