#pragma once
// Drawing one owner-drawn row as a single highlight bar with its cell texts
// shortened to their columns. The list and the drawing surface are reached
// through the two small interfaces below, so the whole algorithm runs on
// fakes in tests and on the list control and a device context in the
// program.
#include <span>

#include "listctrl/TextFitting.h"
#include "platform/comctl32/comctl32.h"

// What drawing a row reads of the list.
class RowSource {
public:
    // Row `row`, sub-item 0: its label text into `text` (zero-terminated,
    // cut to fit), image index and all state bits.
    virtual bool GetRow(int row, std::span<char> text, int& image, UINT& state) = 0;
    virtual RECT GetRowRect(int row, int code) = 0;
    // Format and width of a column; false past the last column.
    virtual bool GetColumn(int column, int& format, int& width) = 0;
    // The text of a sub-item into `text`, zero-terminated, cut to fit.
    virtual void GetCellText(int row, int subItem, std::span<char> text) = 0;
    virtual bool HasStateImages() = 0;
    virtual bool HasSmallImages() = 0;

protected:
    ~RowSource() = default;
};

// What drawing a row does on the surface.
class RowCanvas : public TextMeasurer {
public:
    // Each returns the colour it replaces.
    virtual COLORREF SetTextColour(COLORREF colour) = 0;
    virtual COLORREF SetBackColour(COLORREF colour) = 0;
    virtual void FillSolid(const RECT& rect, COLORREF colour) = 0;
    virtual void DrawText(LPCSTR text, const RECT& rect, UINT format) = 0;
    virtual void DrawFocusRect(const RECT& rect) = 0;
    virtual void DrawStateImage(int image, int x, int y) = 0;
    virtual void DrawSmallImage(int image, int x, int y, COLORREF background, COLORREF foreground, UINT style) = 0;

protected:
    ~RowCanvas() = default;
};

// The list's fields that drawing depends on, and the system colours.
struct RowPaintSettings {
    bool listHasFocus = false;
    DWORD style = 0;
    bool clientWidthSel = true;
    int cxClient = 0;
    int cxStateImageOffset = 0;
    COLORREF clrTextBk = 0;
    COLORREF clrBkgnd = 0;
    COLORREF clrHighlight = 0;
    COLORREF clrHighlightText = 0;
};

// The class's two buffers: texts read from the list (260 characters with
// the terminating zero) and the shortened copy (room for the suffix too).
struct RowTextBuffers {
    std::span<char> itemText;
    std::span<char> shortText;
};
constexpr std::size_t kItemTextSize = 260;
constexpr std::size_t kShortTextSize = kItemTextSize + 3;

void PaintFullRow(int row, const RECT& rcItem, const RowPaintSettings& settings, RowSource& source, RowCanvas& canvas,
                  RowTextBuffers buffers);
