// Icons: shared objects made from icon resources, or the platform's own
// few, which are only a glyph in colours.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/display/DesktopWindows.h"
#include "platform/kernel32/Resources.h"
#include "platform/user32/metrics.h"
#include "platform/user32/resources.h"

namespace {

// An object takes one of two forms: a resource icon has resource and images set and glyph null,
// while a platform icon has only the glyph and its two colours. Test glyph or resource before
// reading images.
struct IconObject {
    const zx::res::Icon* resource = nullptr;
    std::shared_ptr<const zx::display::DesktopIcon> desktop; // made on first use
    // Index i here matches resource->images[i], so a null bitmap keeps its place and NearestImage
    // passes over it.
    std::vector<HBITMAP> images;                             // as the resource lists them
    const char* glyph = nullptr;                             // the platform's icons
    COLORREF glyphBack = 0;
    COLORREF glyphText = 0;
};

struct IconTable {
    std::mutex mutex;
    // The offset keeps the two kinds apart, since resource ids end at 0xFFFF: platform icon 32512
    // is stored under 98048. A handle is the address of the IconObject, which stays put as the map
    // grows.
    std::map<UINT_PTR, std::unique_ptr<IconObject>> byName; // resources; the platform's at 0x10000 + id
};

IconTable& Icons()
{
    // Never freed, so handles and the mutex stay usable while other statics are being destroyed.
    static IconTable* table = new IconTable;
    return *table;
}

std::unique_ptr<IconObject> PlatformIcon(UINT_PTR id)
{
    struct Look {
        UINT_PTR id;
        const char* glyph;
        COLORREF back, text;
    };
    static const Look looks[] = {
        {32512, " * ", RGB(0, 128, 128), RGB(255, 255, 255)}, {32513, " X ", RGB(255, 0, 0), RGB(255, 255, 255)},
        {32514, " ? ", RGB(0, 0, 255), RGB(255, 255, 255)},   {32515, " ! ", RGB(255, 255, 0), RGB(0, 0, 0)},
        {32516, " i ", RGB(0, 0, 255), RGB(255, 255, 255)},
    };
    for (const Look& look : looks)
        if (look.id == id) {
            auto icon = std::make_unique<IconObject>();
            icon->glyph = look.glyph;
            icon->glyphBack = look.back;
            icon->glyphText = look.text;
            return icon;
        }
    return nullptr;
}

std::unique_ptr<IconObject> ResourceIcon(UINT_PTR id)
{
    // The cast loses nothing, as LoadIconA has already turned away ids above 0xFFFF.
    const zx::res::Icon* resource = zx::res::FindIcon(static_cast<WORD>(id));
    if (!resource || resource->images.empty())
        return nullptr;
    auto icon = std::make_unique<IconObject>();
    icon->resource = resource;
    for (const zx::res::Bitmap& image : resource->images)
        icon->images.push_back(zx::gdi32::CreateResourceBitmap(&image));
    return icon;
}

const IconObject* Lookup(HICON icon)
{
    // The handle is only compared with known addresses, never dereferenced, so a null or foreign
    // one simply finds nothing. The result is used after the lock is released, which works because
    // filled entries are never erased.
    std::lock_guard lock(Icons().mutex);
    for (auto& [name, object] : Icons().byName)
        if (reinterpret_cast<HICON>(object.get()) == icon)
            return object.get();
    return nullptr;
}

// The image nearest in width to what is asked, or -1.
int NearestImage(const IconObject& icon, int cx)
{
    int best = -1, bestDistance = 0;
    for (std::size_t i = 0; i < icon.resource->images.size(); ++i) {
        int distance = std::abs(icon.resource->images[i].width - cx);
        // The strict comparison lets the earlier image win a tie: with widths 16 and 32 and cx 24,
        // both are 8 away and the first listed is kept.
        if (icon.images[i] && (best < 0 || distance < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    const auto id = reinterpret_cast<UINT_PTR>(name);
    // The pointer's value is itself the id; anything above 0xFFFF would be a real string, and
    // icons are found by number only.
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The program is one module: a null instance reaches its icons too,
    // where the id is none of the platform's.
    std::unique_ptr<IconObject> platform = instance ? nullptr : PlatformIcon(id);
    const UINT_PTR key = platform ? 0x10000 + id : id;
    std::lock_guard lock(Icons().mutex);
    // Indexing inserts an empty slot for a new key, so the failure path below must erase it before
    // the lock is released. Later loads of the same id find the slot filled and return the same
    // handle.
    auto& slot = Icons().byName[key];
    if (!slot)
        slot = platform ? std::move(platform) : ResourceIcon(id);
    if (!slot) {
        Icons().byName.erase(key);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HICON>(slot.get());
}

// Shared icons stay.
BOOL DestroyIcon(HICON icon) { return Lookup(icon) ? TRUE : FALSE; }

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT)
{
    const IconObject* object = Lookup(icon);
    if (!object) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (object->glyph) {
        // The device context belongs to the caller, so its colours and mode are put back after the
        // text is drawn. The glyph ignores cx and cy.
        COLORREF back = SetBkColor(dc, object->glyphBack);
        COLORREF text = SetTextColor(dc, object->glyphText);
        int mode = SetBkMode(dc, OPAQUE);
        TextOutA(dc, x, y, object->glyph, static_cast<int>(std::strlen(object->glyph)));
        SetBkMode(dc, mode);
        SetTextColor(dc, text);
        SetBkColor(dc, back);
        return TRUE;
    }
    if (cx <= 0)
        cx = GetSystemMetrics(SM_CXICON);
    if (cy <= 0)
        cy = GetSystemMetrics(SM_CYICON);
    int n = NearestImage(*object, cx);
    if (n < 0)
        return FALSE;
    const zx::res::Bitmap& image = object->resource->images[static_cast<std::size_t>(n)];
    // The top-left pixel sets the transparent colour. Pixels hold red in the high byte and
    // COLORREF holds it in the low one, so 0xFF8000 becomes 0x0080FF.
    const DWORD corner = image.pixels.empty() ? 0 : image.pixels[0];
    const COLORREF mask =
        RGB(static_cast<BYTE>(corner >> 16), static_cast<BYTE>(corner >> 8), static_cast<BYTE>(corner));
    // The size clips and never stretches: a 32 wide image asked for at 16 shows its left half, and
    // at 48 is still drawn 32 wide.
    return zx::gdi32::DrawBitmapPart(dc, x, y, object->images[static_cast<std::size_t>(n)], 0, 0,
                                     std::min(cx, image.width), std::min(cy, image.height), mask, std::nullopt);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

namespace zx::user32 {

// The largest image, its corner's colour transparent as when it is drawn.
std::shared_ptr<const zx::display::DesktopIcon> DesktopIconOf(HICON icon)
{
    // Lookup takes the same non-recursive mutex, so it must return before the lock below is taken.
    // The const_cast is for filling in the cached desktop image.
    auto* object = const_cast<IconObject*>(Lookup(icon));
    if (!object || !object->resource || object->resource->images.empty())
        return nullptr;
    std::lock_guard lock(Icons().mutex);
    if (!object->desktop) {
        const zx::res::Bitmap& image = object->resource->images.front();
        auto made = std::make_shared<zx::display::DesktopIcon>();
        made->width = image.width;
        made->height = image.height;
        const DWORD clear = image.pixels.empty() ? 0 : image.pixels[0];
        // Pixels matching the corner become fully transparent 0, and the others get full alpha:
        // 0x00123456 turns into 0xFF123456.
        for (DWORD pixel : image.pixels)
            made->pixels.push_back(pixel == clear ? 0u : (0xFF000000u | (pixel & 0xFFFFFFu)));
        object->desktop = std::move(made);
    }
    return object->desktop;
}

} // namespace zx::user32
