/*
 * Turns bitmap resources into ordinary table bitmaps: the pixels go through CreateBitmap, then the
 * glyphs are attached to the object behind the new handle.
 */
#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/Resources.h"
#include "platform/kernel32/kernel32.h"

namespace zx::gdi32 {

HBITMAP CreateResourceBitmap(const zx::res::Bitmap* resource)
{
    if (resource == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // CreateBitmap reads width times height words with no length to stop it, so a record with a
    // different pixel count must be rejected first.
    if (resource->pixels.size() != static_cast<std::size_t>(resource->width) * resource->height) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Resource pixels are 0x00RRGGBB words: in memory B, G, R, 0, as 32-bit rows expect.
    HBITMAP handle = CreateBitmap(resource->width, resource->height, 1, 32, resource->pixels.data());
    if (handle == nullptr)
        return nullptr;
    auto bitmap = zx::gdi32::LookupAs<zx::gdi32::Bitmap>(reinterpret_cast<HGDIOBJ>(handle));
    bitmap->glyphWidth = resource->glyphWidth;
    for (const char* glyph : resource->glyphs)
        bitmap->glyphs.emplace_back(glyph != nullptr ? glyph : "");
    return handle;
}

} // namespace zx::gdi32

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name)
{
    const auto id = reinterpret_cast<UINT_PTR>(name);
    // Only numeric ids are looked up; a real string pointer becomes null and ends as "name not
    // found".
    return zx::gdi32::CreateResourceBitmap(id <= 0xFFFF ? zx::res::FindBitmap(static_cast<WORD>(id)) : nullptr);
}
