/*
 * Copies bitmap pixels onto device contexts and reads or writes single pixels. The three block
 * copies check their handles and then meet in DrawFromBitmap, which describes the copy in an
 * ImageDraw and leaves clipping and pixel work to the destination's canvas. Callers pass logical
 * coordinates; the DC's origin is added here, while its clip box is already in canvas coordinates.
 */
#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/kernel32.h"

using namespace zx::gdi32;

namespace {

// Draws part of a source DC's bitmap onto a DC, through the canvas.
BOOL DrawFromBitmap(DeviceContext& dest, int x, int y, const Bitmap& bitmap, int sx, int sy, int cx, int cy,
                    std::optional<COLORREF> mask, std::optional<COLORREF> blend)
{
    zx::display::ImageDraw how;
    how.source = {sx, sy, sx + cx, sy + cy};
    how.x = x + dest.state.origin.x;
    how.y = y + dest.state.origin.y;
    how.mask = mask;
    how.blend50 = blend;
    // Empty unless the source box fits one glyph cell; otherwise the canvas gets the character and
    // the DC's text colour along with the pixels.
    how.glyph = GlyphOfPart(bitmap.glyphWidth, bitmap.glyphs, how.source);
    how.glyphColour = dest.state.textColour & 0x00FFFFFF;
    dest.canvas->drawImage(bitmap.image(), how, dest.state.clip);
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, DWORD rop)
{
    // The other raster operations take no source, so the source handle is not even looked up;
    // PatBlt rejects the codes it does not know.
    if (rop != SRCCOPY)
        return PatBlt(destHandle, x, y, width, height, rop);
    auto dest = LookupDC(destHandle);
    auto source = LookupDC(sourceHandle);
    if (!dest || !source || !source->memory || !source->bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return DrawFromBitmap(*dest, x, y, *source->bitmap, sx, sy, width, height, std::nullopt, std::nullopt);
}

BOOL TransparentBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy,
                    int sourceWidth, int sourceHeight, UINT transparent)
{
    auto dest = LookupDC(destHandle);
    auto source = LookupDC(sourceHandle);
    if (!dest || !source || !source->memory || !source->bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (sourceWidth != width || sourceHeight != height) {
        // Stretching is not needed by anything here.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The key colour is cut to 24 bits because the canvas compares it with whole pixels.
    return DrawFromBitmap(*dest, x, y, *source->bitmap, sx, sy, width, height, transparent & 0x00FFFFFF, std::nullopt);
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour)
{
    auto dc = LookupDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    // With origin (5, 5), x = -3 lands on canvas column 2, so a negative argument is not an error
    // in itself.
    int cx = x + dc->state.origin.x, cy = y + dc->state.origin.y;
    if (!dc->state.clip.contains(cx, cy))
        return CLR_INVALID;
    dc->canvas->fillRect({cx, cy, cx + 1, cy + 1}, colour & 0x00FFFFFF);
    // With the top byte cleared, a successful result can never equal CLR_INVALID.
    return colour & 0x00FFFFFF;
}

COLORREF GetPixel(HDC handle, int x, int y)
{
    auto dc = LookupDC(handle);
    // Pixels are read from the bitmap, not through the canvas, so a DC without one has nothing to
    // read. The bitmap's edges limit the read; the clip box does not.
    if (!dc || !dc->memory || !dc->bitmap)
        return CLR_INVALID;
    int cx = x + dc->state.origin.x, cy = y + dc->state.origin.y;
    if (cx < 0 || cy < 0 || cx >= dc->bitmap->width() || cy >= dc->bitmap->height())
        return CLR_INVALID;
    return dc->bitmap->surface.at(cx, cy);
}

namespace zx::gdi32 {

BOOL DrawBitmapPart(HDC destHandle, int x, int y, HBITMAP bitmapHandle, int sx, int sy, int cx, int cy,
                    std::optional<COLORREF> mask, std::optional<COLORREF> blend50)
{
    auto dest = LookupDC(destHandle);
    auto bitmap = LookupAs<Bitmap>(reinterpret_cast<HGDIOBJ>(bitmapHandle));
    if (!dest || !bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return DrawFromBitmap(*dest, x, y, *bitmap, sx, sy, cx, cy, mask, blend50);
}

} // namespace zx::gdi32
