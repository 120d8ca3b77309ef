#pragma once
// The drawing objects behind the handles: brushes, fonts, bitmaps and device
// contexts, in one process-wide table. Stock objects live for the whole run;
// DeleteObject on them succeeds and does nothing, as the platform's does.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/PixelSurface.h"
#include "platform/gdi32/gdi32.h"

namespace zx::gdi32 {

using display::PixelRect;
using display::Rgb;

struct GdiObject {
    virtual ~GdiObject() = default;
    virtual DWORD type() const = 0;
    bool stock = false;
};

struct Brush final : GdiObject {
    explicit Brush(COLORREF c, bool hollow = false) : colour(c), hollow(hollow) {}
    DWORD type() const override { return OBJ_BRUSH; }
    COLORREF colour;
    bool hollow;
};

struct Font final : GdiObject {
    DWORD type() const override { return OBJ_FONT; }
};

struct Pen final : GdiObject {
    DWORD type() const override { return OBJ_PEN; }
};

// Its pixels are a surface of the display layer, measuring text with the
// display's font, so drawing on a bitmap and on the screen agree.
struct Bitmap final : GdiObject {
    Bitmap(int width, int height);
    DWORD type() const override { return OBJ_BITMAP; }
    display::Image image() const { return surface.image(); }
    int width() const { return surface.width(); }
    int height() const { return surface.height(); }
    display::PixelSurface surface;
    // A strip of images from the resources carries one glyph per image of
    // glyphWidth pixels, drawn where the surface has cells, not pixels.
    int glyphWidth = 0;
    std::vector<std::string> glyphs;
};

// The glyph that stands for the source part of a bitmap: the one of the
// image whose left edge the part starts at, when the part lies within that
// image; empty otherwise (a part of two images, or from inside one).
std::string_view GlyphOfPart(int glyphWidth, std::span<const std::string> glyphs, PixelRect source);

// What a device context draws on: a screen canvas or a selected bitmap.
struct DrawState {
    POINT origin{0, 0}; // canvas position of logical (0, 0)
    PixelRect clip;     // in canvas coordinates
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    HGDIOBJ brushHandle = nullptr; // what SelectObject hands back
    HGDIOBJ fontHandle = nullptr;
};

struct DeviceContext final : GdiObject {
    DWORD type() const override { return memory ? OBJ_MEMDC : OBJ_DC; }
    display::Canvas* canvas = nullptr;
    // A screen DC with windows above part of it draws through this, which
    // keeps its drawing out of their parts.
    std::unique_ptr<display::Canvas> visibleRegion;
    bool memory = false;
    void* window = nullptr;
    std::shared_ptr<Bitmap> bitmap; // memory DCs: the selected bitmap, which canvas draws on
    HGDIOBJ bitmapHandle = nullptr;
    DrawState state;
    std::vector<DrawState> saved;

    PixelRect toCanvas(const RECT& r) const
    {
        return {r.left + state.origin.x, r.top + state.origin.y, r.right + state.origin.x, r.bottom + state.origin.y};
    }
};

HGDIOBJ InsertObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle);
bool RemoveObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ handle)
{
    return std::dynamic_pointer_cast<T>(LookupObject(handle));
}
std::shared_ptr<DeviceContext> LookupDC(HDC dc);
// A brush handle, a stock brush, or a system colour index + 1 (the form
// window classes give their background in).
std::shared_ptr<Brush> ResolveBrush(HBRUSH brush);
void InitialiseState(DrawState& state);

} // namespace zx::gdi32
