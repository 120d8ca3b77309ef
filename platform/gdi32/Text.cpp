/*
 * Draws and measures text for device contexts. DrawTextA splits its text into lines, strips
 * prefixes, shortens what is too wide, then either measures or draws; TextOutA and ExtTextOutA go
 * straight to the line drawing. Positions are logical until DrawLine adds the context's origin,
 * while clips are already in canvas coordinates. Measuring and drawing both use the canvas's font,
 * so the extents match the output.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi32/GdiObjects.h"
#include "platform/gdi32/TextLayout.h"
#include "platform/kernel32/kernel32.h"

using namespace zx::gdi32;

namespace {

// A negative length means the text ends at its terminating zero; otherwise exactly that many
// characters are taken, zeros included.
std::string_view TextOf(LPCSTR text, int length)
{
    if (!text)
        return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(length));
}

// The font belongs to the surface, not to the selected font object, so the canvas must be set
// before any text call.
const zx::display::Font& FontOf(const DeviceContext& dc) { return dc.canvas->font(); }

// The clip must not be shifted again here, as it does not move with the origin. In OPAQUE mode the
// background colour goes along with the text; otherwise none is passed and what lies behind stays.
void DrawLine(DeviceContext& dc, int x, int y, std::string_view text, zx::display::PixelRect clip)
{
    std::optional<Rgb> background;
    if (dc.state.backMode == OPAQUE)
        background = dc.state.backColour;
    dc.canvas->drawText(x + dc.state.origin.x, y + dc.state.origin.y, text, dc.state.textColour, background, clip);
}

// The result holds at least one line, even for empty text, which lets DrawTextA use front()
// unchecked. "a\r\nb" gives "a" and "b"; "a\n" gives "a" and an empty line that still counts in
// the height.
std::vector<std::string> SplitLines(std::string_view text, UINT format)
{
    std::vector<std::string> lines;
    // A line break turns into a space here, so "a\r\nb" becomes "a b".
    if (format & DT_SINGLELINE) {
        std::string line(text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        return lines;
    }
    std::size_t start = 0;
    for (;;) {
        auto end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

int DrawTextA(HDC handle, LPCSTR text, int length, LPRECT rect, UINT format)
{
    auto dc = LookupDC(handle);
    if (!dc || !rect || !text) {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    const zx::display::Font& font = FontOf(*dc);
    const int lineHeight = font.metrics().height;
    std::string_view source = TextOf(text, length);
    std::vector<std::string> lines = SplitLines(source, format);
    // Prefixes go first, so that markers which are not drawn do not count towards the width the
    // ellipsis is fitted to.
    for (std::string& line : lines) {
        if (!(format & DT_NOPREFIX))
            line = StripPrefixes(line).text;
        if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
            line = EndEllipsis(line, rect->right - rect->left, font);
    }
    int height = static_cast<int>(lines.size()) * lineHeight;
    // Measuring moves only the right and bottom edges and draws nothing. Three lines of height 16
    // put the bottom at top + 48. A line shortened above is measured in its short form.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, font.measure(line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    // The rectangle can only narrow the context's clip; DT_NOCLIP lifts the rectangle's limit, not
    // the context's.
    auto clip = dc->state.clip;
    if (!(format & DT_NOCLIP))
        clip = zx::display::Intersect(clip, dc->toCanvas(*rect));
    int y = rect->top;
    // Lines are stacked from the top, so only the horizontal place comes from PlaceLine, worked
    // out anew for each line's own width.
    if ((format & DT_SINGLELINE) == 0 && (format & (DT_VCENTER | DT_BOTTOM)) == 0) {
        for (const std::string& line : lines) {
            POINT at = PlaceLine(*rect, font.measure(line), lineHeight, format);
            DrawLine(*dc, at.x, y, line, clip);
            y += lineHeight;
        }
        return height;
    }
    POINT at = PlaceLine(*rect, font.measure(lines.front()), lineHeight, format | DT_SINGLELINE);
    DrawLine(*dc, at.x, at.y, lines.front(), clip);
    return height;
}

BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int length)
{
    auto dc = LookupDC(handle);
    if (!dc || (!text && length > 0)) {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A negative length is raised to 0 and draws nothing, rather than reaching TextOf, where it
    // would mean zero-terminated text.
    DrawLine(*dc, x, y, TextOf(text, std::max(length, 0)), dc->state.clip);
    return TRUE;
}

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT*)
{
    auto dc = LookupDC(handle);
    if (!dc || (!text && length > 0)) {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto clip = dc->state.clip;
    // The fill comes before the text so as not to cover it. It happens even with no text, so a
    // call of length 0 can serve to paint a rectangle in the background colour.
    if (rect && (options & ETO_OPAQUE)) {
        auto area = zx::display::Intersect(dc->toCanvas(*rect), clip);
        if (!area.empty())
            dc->canvas->fillRect(area, dc->state.backColour);
    }
    // Without ETO_CLIPPED the text may run past the rectangle, up to the edge of the context's
    // clip.
    if (rect && (options & ETO_CLIPPED))
        clip = zx::display::Intersect(clip, dc->toCanvas(*rect));
    if (text && length > 0)
        DrawLine(*dc, x, y, std::string_view(text, length), clip);
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, LPSIZE size)
{
    auto dc = LookupDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!size || length < 0 || (!text && length > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Measured over exactly `length` characters, a terminating zero within
    // them included: callers measure "...\0" as four characters.
    const auto& font = FontOf(*dc);
    // Empty text is valid and has no width, yet the height below is still that of a full line.
    size->cx = length > 0 ? font.measure(std::string_view(text, static_cast<std::size_t>(length))) : 0;
    size->cy = font.metrics().height;
    return TRUE;
}

BOOL GetTextExtentPointA(HDC handle, LPCSTR text, int length, LPSIZE size)
{
    return GetTextExtentPoint32A(handle, text, length, size);
}

// The structure is cleared first, so fields not set below, such as the leadings and the italic
// flag, read as 0. A null structure is reported ahead of a bad handle.
BOOL GetTextMetricsA(HDC handle, LPTEXTMETRICA metrics)
{
    auto dc = LookupDC(handle);
    if (!dc || !metrics) {
        SetLastError(metrics ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const zx::display::FontMetrics font = FontOf(*dc).metrics();
    *metrics = {};
    metrics->tmHeight = font.height;
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    metrics->tmAveCharWidth = font.averageWidth;
    metrics->tmMaxCharWidth = font.maxWidth;
    metrics->tmWeight = 400;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    // The low bit set means variable pitch, as the platform has it.
    metrics->tmPitchAndFamily = font.fixedPitch ? 0x30 : 0x31;
    return TRUE;
}
