/*
 * Creates, selects, describes and deletes the objects behind the handles, with the shared table as
 * the only link between calls. Stock objects are built on first use and flagged so that deletion
 * passes them by. A device context keeps each selected brush, font or bitmap as a pair: the shared
 * pointer that keeps it alive and the handle that the next selection gives back. Memory contexts
 * draw on the surface of their selected bitmap, so bitmap, canvas and clip change together.
 */
#include <array>
#include <cstring>
#include <mutex>

#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/kernel32.h"

using namespace zx::gdi32;

namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// Built once, even when several threads ask first at the same time. Indexes 9 and 15 are given no
// object and stay null, which GetStockObject reports as an invalid parameter.
std::array<HGDIOBJ, kStockCount>& StockObjects()
{
    static std::once_flag once;
    static std::array<HGDIOBJ, kStockCount> stock{};
    std::call_once(once, [] {
        // The flag has to be set before the move, which leaves the local pointer empty.
        auto add = [](int index, std::shared_ptr<GdiObject> object) {
            object->stock = true;
            stock[static_cast<std::size_t>(index)] = InsertObject(std::move(object));
        };
        add(WHITE_BRUSH, std::make_shared<Brush>(RGB(255, 255, 255)));
        add(LTGRAY_BRUSH, std::make_shared<Brush>(RGB(192, 192, 192)));
        add(GRAY_BRUSH, std::make_shared<Brush>(RGB(128, 128, 128)));
        add(DKGRAY_BRUSH, std::make_shared<Brush>(RGB(64, 64, 64)));
        add(BLACK_BRUSH, std::make_shared<Brush>(RGB(0, 0, 0)));
        add(NULL_BRUSH, std::make_shared<Brush>(RGB(0, 0, 0), true));
        add(WHITE_PEN, std::make_shared<Pen>());
        add(BLACK_PEN, std::make_shared<Pen>());
        add(NULL_PEN, std::make_shared<Pen>());
        // Every font is the display's fixed cell font.
        auto font = std::make_shared<Font>();
        font->stock = true;
        HGDIOBJ fontHandle = InsertObject(font);
        // Seven indexes share one handle, so asking for SYSTEM_FONT or DEFAULT_GUI_FONT gives
        // equal values.
        for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                          SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
            stock[static_cast<std::size_t>(index)] = fontHandle;
    });
    return stock;
}

} // namespace

namespace zx::gdi32 {

// Fills in only brush and font, each as handle and pointer together; origin, clip and colours keep
// what the caller or the defaults gave them. The first call also builds the stock objects.
void InitialiseState(DrawState& state)
{
    state.brushHandle = GetStockObject(WHITE_BRUSH);
    state.brush = LookupAs<Brush>(state.brushHandle);
    state.fontHandle = GetStockObject(SYSTEM_FONT);
    state.font = LookupAs<Font>(state.fontHandle);
}

} // namespace zx::gdi32

namespace {

// One handle serves every new memory context as its "previous bitmap", so a caller can select it
// back before deleting its own bitmap. Being stock, it survives DeleteObject.
HGDIOBJ StockBitmap()
{
    static HGDIOBJ bitmap = [] {
        auto b = std::make_shared<Bitmap>(1, 1);
        b->stock = true;
        return InsertObject(std::move(b));
    }();
    return bitmap;
}

} // namespace

HGDIOBJ GetStockObject(int object)
{
    if (object < 0 || object >= kStockCount || StockObjects()[static_cast<std::size_t>(object)] == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return StockObjects()[static_cast<std::size_t>(object)];
}

// Only the three colour bytes are kept: 0x02FFFFFF is stored as 0x00FFFFFF.
HBRUSH CreateSolidBrush(COLORREF colour)
{
    return reinterpret_cast<HBRUSH>(InsertObject(std::make_shared<Brush>(colour & 0x00FFFFFF)));
}

// Device contexts sit in the same table but are turned away with an invalid handle error; they end
// through DeleteDC or ReleaseScreenDC. The stock test must come before the removal, or a shared
// handle would vanish for everyone.
BOOL DeleteObject(HGDIOBJ handle)
{
    auto object = LookupObject(handle);
    if (!object || std::dynamic_pointer_cast<DeviceContext>(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->stock)
        return TRUE;
    // A selected object stays alive in its DC until deselected (shared
    // ownership); its handle is gone at once.
    RemoveObject(handle);
    return TRUE;
}

// Works for device contexts too, as they share the table. Zero marks an unknown handle and is not
// the type of any object, so callers such as DrawEdge can compare the result directly.
DWORD GetObjectType(HGDIOBJ handle)
{
    auto object = LookupObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->type();
}

// The object's real class decides which slot is replaced. For brush, font and bitmap the old
// handle is read before it is overwritten, because the caller needs it to restore the selection
// later. A device context passed as the object matches no branch and ends in the last error.
HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ handle)
{
    auto dc = LookupDC(dcHandle);
    auto object = LookupObject(handle);
    if (!dc || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (auto brush = std::dynamic_pointer_cast<Brush>(object)) {
        HGDIOBJ previous = dc->state.brushHandle;
        dc->state.brush = brush;
        dc->state.brushHandle = handle;
        return previous;
    }
    if (auto font = std::dynamic_pointer_cast<Font>(object)) {
        HGDIOBJ previous = dc->state.fontHandle;
        dc->state.font = font;
        dc->state.fontHandle = handle;
        return previous;
    }
    if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(object)) {
        // A screen context draws on a canvas it was given and has no bitmap to exchange.
        if (!dc->memory) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HGDIOBJ previous = dc->bitmapHandle;
        dc->bitmap = bitmap;
        dc->bitmapHandle = handle;
        // The canvas is a bare pointer into the bitmap's surface; the shared pointer in dc->bitmap
        // keeps that surface alive, even after the bitmap's handle is deleted. Change one only
        // with the other.
        dc->canvas = &bitmap->surface;
        // The clip starts afresh as the whole new bitmap, such as {0, 0, 32, 16} for one of 32 x
        // 16, so a narrower clip set earlier does not carry over. The origin stays.
        dc->state.clip = {0, 0, bitmap->width(), bitmap->height()};
        return previous;
    }
    if (std::dynamic_pointer_cast<Pen>(object))
        return GetStockObject(BLACK_PEN);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dcHandle, UINT type)
{
    auto dc = LookupDC(dcHandle);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_FONT:
        return GetStockObject(SYSTEM_FONT);
    case OBJ_PEN:
        return GetStockObject(BLACK_PEN);
    default:
        return nullptr;
    }
}

HDC CreateCompatibleDC(HDC)
{
    auto dc = std::make_shared<DeviceContext>();
    dc->memory = true;
    // Like the platform's, a memory DC starts with a 1 x 1 bitmap of its own,
    // handed back when another one is selected.
    auto bitmap = std::make_shared<Bitmap>(1, 1);
    // This bitmap never enters the table; the context's shared pointer alone owns it. Each new
    // context therefore starts with a pixel of its own.
    bitmap->stock = true;
    dc->bitmap = bitmap;
    dc->bitmapHandle = StockBitmap();
    dc->canvas = &bitmap->surface;
    dc->state.clip = {0, 0, 1, 1};
    InitialiseState(dc->state);
    return reinterpret_cast<HDC>(InsertObject(std::move(dc)));
}

// Dropping the context also drops its hold on the selected objects, so a bitmap whose handle was
// deleted earlier is freed with the last such hold.
BOOL DeleteDC(HDC handle)
{
    auto dc = LookupDC(handle);
    if (!dc || !dc->memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RemoveObject(reinterpret_cast<HGDIOBJ>(handle));
    return TRUE;
}

namespace {

// Upper bounds for a bitmap: images and off-screen buffers, never more than
// a large screen (64 MiB of pixels).
constexpr int kMaxBitmapSide = 16384;
// This limit bites before both sides reach their maximum: 16384 x 1024 is exactly allowed, 16384 x
// 1025 is not.
constexpr long long kMaxBitmapPixels = 16LL * 1024 * 1024;

bool ValidBitmapSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           static_cast<long long>(width) * height <= kMaxBitmapPixels;
}

} // namespace

// Input of any accepted depth is converted to the one pixel form of the surface, so the depth is
// not remembered. With null bits the pixels stay as the surface's constructor left them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (!ValidBitmapSize(width, height) || planes != 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>(width, height);
    if (bits) {
        // The caller must supply height times rowBytes bytes; no length is passed to check
        // against. Ten pixels at 1 bit take (10 + 15) / 16 * 2 = 2 bytes; three pixels at 24 bits
        // take (72 + 15) / 16 * 2 = 10, one of them padding.
        auto* bytes = static_cast<const BYTE*>(bits);
        // Rows are padded to a multiple of 2 bytes.
        std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16 * 2;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = bytes + rowBytes * static_cast<std::size_t>(y);
            for (int x = 0; x < width; ++x) {
                Rgb pixel;
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 7 -
                // 2 = 5. A set bit is white.
                if (bitsPerPixel == 1)
                    pixel = (row[x / 8] >> (7 - x % 8)) & 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
                else {
                    const BYTE* p = row + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
                    // Bytes arrive as blue, green, red, while RGB takes red first. At 32 bits the
                    // fourth byte is skipped.
                    pixel = RGB(p[2], p[1], p[0]);
                }
                bitmap->surface.at(x, y) = pixel;
            }
        }
    }
    return reinterpret_cast<HBITMAP>(InsertObject(std::move(bitmap)));
}

// The context is not consulted, since bitmaps have the same pixel form whatever they are to match.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (!ValidBitmapSize(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return reinterpret_cast<HBITMAP>(InsertObject(std::make_shared<Bitmap>(width, height)));
}

// Answers for bitmaps only. A null buffer asks for the size needed, and the size argument is then
// not looked at.
int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
{
    auto bitmap = LookupAs<Bitmap>(handle);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (buffer == nullptr)
        return static_cast<int>(sizeof(BITMAP));
    // The cast keeps the comparison signed, so a negative size is rejected instead of becoming a
    // huge unsigned one.
    if (size < static_cast<int>(sizeof(BITMAP))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    BITMAP info{};
    info.bmWidth = bitmap->width();
    info.bmHeight = bitmap->height();
    // Same rounding as the rows CreateBitmap reads at 24 bits: a width of 3 gives 10. bmBits stays
    // null, so no pointer to the pixels is handed out.
    info.bmWidthBytes = (bitmap->width() * 24 + 15) / 16 * 2;
    info.bmPlanes = 1;
    info.bmBitsPixel = 24;
    std::memcpy(buffer, &info, sizeof info);
    return static_cast<int>(sizeof info);
}
