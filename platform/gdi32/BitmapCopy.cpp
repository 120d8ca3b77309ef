/*
 * Clones the bitmap behind a handle into a new object with its own handle, clearing the stock mark
 * that the copy would otherwise inherit.
 */
#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/kernel32.h"

namespace zx::gdi32 {

HBITMAP DuplicateBitmap(HBITMAP handle)
{
    auto source = LookupAs<Bitmap>(reinterpret_cast<HGDIOBJ>(handle));
    if (!source) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto copy = std::make_shared<Bitmap>(*source);
    copy->stock = false;
    return reinterpret_cast<HBITMAP>(InsertObject(std::move(copy)));
}

} // namespace zx::gdi32
