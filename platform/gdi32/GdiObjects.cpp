/*
 * Keeps the process's drawing objects in one locked table and builds the device contexts that draw
 * on the screen. Callers hold opaque handles; a lookup turns one into a shared pointer, so an
 * object in use outlives its removal from the table. A screen context draws straight on its canvas
 * unless a covering window reaches into its clip, in which case a canvas limited to the visible
 * pieces stands between.
 */
#include "platform/gdi32/GdiObjects.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/display/Display.h"
#include "platform/gdi32/DeviceContext.h"
#include "platform/gdi32/VisibleRegion.h"

namespace zx::gdi32 {
namespace {

// System colour indexes given as brushes are 1..31; table handles start
// well above them.
constexpr std::uintptr_t kFirstHandle = 0x1000;

struct ObjectTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
    std::uintptr_t next = kFirstHandle;
};

ObjectTable& Table()
{
    static ObjectTable* table = new ObjectTable; // outlives every static user
    return *table;
}

} // namespace

// The counter only grows, so handles run 0x1000, 0x1004 and so on, and a removed one is not given
// out again.
HGDIOBJ InsertObject(std::shared_ptr<GdiObject> object)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveObject(HGDIOBJ handle)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    return table.objects.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0;
}

std::shared_ptr<DeviceContext> LookupDC(HDC dc) { return LookupAs<DeviceContext>(reinterpret_cast<HGDIOBJ>(dc)); }

std::shared_ptr<Brush> ResolveBrush(HBRUSH brush)
{
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Value 1 means colour index 0, since a plain 0 would look like a null handle. Each such call
    // makes a fresh brush that is not in the table.
    if (value >= 1 && value <= COLOR_INFOBK + 1)
        return std::make_shared<Brush>(GetSysColor(static_cast<int>(value) - 1));
    return LookupAs<Brush>(reinterpret_cast<HGDIOBJ>(brush));
}

Bitmap::Bitmap(int width, int height) : surface(width, height, display::CurrentDisplay().font()) {}

HDC CreateScreenDC(display::Canvas& canvas, POINT origin, display::PixelRect clip, void* window)
{
    return CreateScreenDC(canvas, origin, clip, {}, window);
}

HDC CreateScreenDC(display::Canvas& canvas, POINT origin, display::PixelRect clip,
                   std::span<const display::PixelRect> covered, void* window)
{
    auto dc = std::make_shared<DeviceContext>();
    dc->canvas = &canvas;
    dc->window = window;
    dc->state.origin = origin;
    // The clip is cut to the canvas first, because both the test for covering windows and the
    // visible pieces are worked out from it.
    dc->state.clip = display::Intersect(clip, {0, 0, canvas.width(), canvas.height()});
    // Only a DC that windows above reach into pays for drawing in pieces.
    const bool reached = std::any_of(covered.begin(), covered.end(), [&](const display::PixelRect& cover) {
        return !display::Intersect(cover, dc->state.clip).empty();
    });
    if (reached) {
        // The pieces are computed now and kept, so `covered` need only last for this call, but
        // `canvas` must outlive the DC.
        dc->visibleRegion = std::make_unique<VisibleRegionCanvas>(canvas, VisiblePieces(dc->state.clip, covered));
        dc->canvas = dc->visibleRegion.get();
    }
    InitialiseState(dc->state);
    return reinterpret_cast<HDC>(InsertObject(std::move(dc)));
}

bool ReleaseScreenDC(HDC handle)
{
    auto dc = LookupDC(handle);
    // Memory DCs share the table and are refused here, so they stay in it.
    if (!dc || dc->memory)
        return false;
    return RemoveObject(reinterpret_cast<HGDIOBJ>(handle));
}

void* WindowOfDC(HDC handle)
{
    auto dc = LookupDC(handle);
    return dc ? dc->window : nullptr;
}

} // namespace zx::gdi32
