// Image lists: each added bitmap is copied into a strip of the list's own;
// an image is a cx-wide part of a strip, drawn through gdi32 with the
// strip's mask colour and, for ILD_BLEND50, mixed half and half. A strip
// keeps the glyphs of the bitmap it came from, which the terminal shows.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/comctl32/comctl32.h"

namespace {

// Marks the pixels that a mask bitmap declares transparent.
constexpr COLORREF kMaskKey = RGB(255, 0, 255);

// Owns its bitmap and the embossed ones. Without a mask colour its images are drawn opaque.
struct Strip {
    HBITMAP bitmap;
    std::optional<COLORREF> mask;
    // Embossed forms of its images (a disabled toolbar button's), made on
    // first use, by the image's left edge.
    std::map<int, HBITMAP> embossed{};
};

// Names its strip by index, since the vector of strips may move as it grows. Strips are not
// removed while the list lives, so the index stays good.
struct Image {
    size_t strip;
    int x;
};

struct ImageList {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    std::vector<Strip> strips;
    std::vector<Image> images;

    ~ImageList()
    {
        // Runs when the last shared_ptr goes, which may be a drawing call's and not the
        // registry's.
        for (Strip& s : strips) {
            DeleteObject(s.bitmap);
            for (auto& [x, bitmap] : s.embossed)
                DeleteObject(bitmap);
        }
    }
};

// Maps handles to lists. The lock guards the map and the counter, not what is inside a list. Ids
// start at 1, so a null handle finds nothing.
struct Registry {
    std::mutex lock;
    std::map<UINT_PTR, std::shared_ptr<ImageList>> lists;
    UINT_PTR nextId = 1; // never reused, so a stale handle never names a new list
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The returned reference keeps the list alive after the lock is released, even if another thread
// destroys the handle meanwhile. For an unknown handle the last error is set here, so callers just
// return their failure value.
std::shared_ptr<ImageList> Lookup(HIMAGELIST handle)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.lists.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == r.lists.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

HIMAGELIST Insert(std::shared_ptr<ImageList> list)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    UINT_PTR id = r.nextId++;
    r.lists.emplace(id, std::move(list));
    return reinterpret_cast<HIMAGELIST>(id);
}

// A copy of `source`, its glyphs included; when `mask` is given, the
// pixels that are white in the mask become kMaskKey.
HBITMAP CopyBitmap(HBITMAP source, HBITMAP mask, int& width)
{
    BITMAP info{};
    if (GetObjectA(source, sizeof info, &info) == 0)
        return nullptr;
    width = info.bmWidth;
    HBITMAP copy = zx::gdi32::DuplicateBitmap(source);
    if (copy == nullptr || mask == nullptr)
        return copy;
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, mask);
    HGDIOBJ oldTo = SelectObject(to, copy);
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((GetPixel(from, x, y) & 0x00FFFFFF) == RGB(255, 255, 255))
                SetPixel(to, x, y, kMaskKey);
        }
    }
    // A bitmap can be selected into only one memory DC at a time, so both are taken out again
    // before the DCs go and the copy is returned.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}

// Takes over the bitmap, and deletes it on failure too, so callers must not free it after this.
// Returns the index of the first image added, or -1.
int AddStrip(ImageList& list, HBITMAP bitmap, int width, std::optional<COLORREF> mask)
{
    if (list.cx <= 0 || width < list.cx) {
        DeleteObject(bitmap);
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const int first = static_cast<int>(list.images.size());
    list.strips.push_back({bitmap, mask});
    // Only whole images count: a strip 70 wide with cx 16 gives images at 0, 16, 32 and 48, and
    // the last 6 columns belong to none.
    for (int x = 0; x + list.cx <= width; x += list.cx)
        list.images.push_back({list.strips.size() - 1, x});
    return first;
}

// Only CLR_DEFAULT is replaced; CLR_NONE passes through, and the caller must deal with it.
COLORREF Resolve(COLORREF colour, COLORREF fallback)
{
    if (colour == CLR_DEFAULT)
        return fallback;
    return colour;
}

} // namespace

// The initial and growth counts are ignored, as the vectors grow by themselves.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageList>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    return Insert(std::move(list));
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    Registry& r = TheRegistry();
    std::shared_ptr<ImageList> gone;
    {
        std::lock_guard guard(r.lock);
        auto it = r.lists.find(reinterpret_cast<UINT_PTR>(handle));
        if (it == r.lists.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        gone = std::move(it->second);
        r.lists.erase(it);
    }
    return TRUE; // the bitmaps go with the last reference, outside the lock
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    auto list = Lookup(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    auto list = Lookup(handle);
    if (!list || cx == nullptr || cy == nullptr) {
        // With a bad handle, Lookup has already set the last error, which must not be overwritten.
        if (list)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask)
{
    auto list = Lookup(handle);
    if (!list)
        return -1;
    int width = 0;
    HBITMAP copy = CopyBitmap(image, (list->flags & ILC_MASK) ? mask : nullptr, width);
    if (copy == nullptr)
        return -1;
    // The key goes with the pixels CopyBitmap recoloured, so both depend on the same condition: a
    // list made with ILC_MASK and a mask given. Otherwise the mask is ignored and the strip is
    // opaque.
    std::optional<COLORREF> key;
    if ((list->flags & ILC_MASK) && mask != nullptr)
        key = kMaskKey;
    return AddStrip(*list, copy, width, key);
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask)
{
    auto list = Lookup(handle);
    if (!list)
        return -1;
    int width = 0;
    HBITMAP copy = CopyBitmap(image, nullptr, width);
    if (copy == nullptr)
        return -1;
    // Here the pixels stay as they are, and the caller's colour itself becomes the key. Its top
    // byte is cleared to leave a plain RGB value.
    return AddStrip(*list, copy, width, mask & 0x00FFFFFF);
}

// Removes image entries only. Their strip may still serve other images, so its bitmap stays until
// the list goes. Later images move down by one: after removing 1, the former 2 is 1. An index of
// -1 empties the list.
BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    auto list = Lookup(handle);
    if (!list)
        return FALSE;
    if (index == -1) {
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

// Returns the former colour. CLR_NONE can mean either that none was set or that the handle is bad.
COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour)
{
    auto list = Lookup(handle);
    if (!list)
        return CLR_NONE;
    return std::exchange(list->background, colour);
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    auto list = Lookup(handle);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style)
{
    auto list = Lookup(handle);
    if (!list)
        return FALSE;
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Image& image = list->images[static_cast<size_t>(index)];
    const Strip& strip = list->strips[image.strip];
    // A size of 0 or less means the whole image, and a larger one is cut to it, so that the
    // neighbour in the strip is not drawn too. With images 16 wide, a dx of 10 draws 10, and 0 or
    // 40 draws 16.
    const int cx = dx > 0 ? std::min(dx, list->cx) : list->cx;
    const int cy = dy > 0 ? std::min(dy, list->cy) : list->cy;
    const COLORREF back = Resolve(background, list->background);
    // A masked image drawn without ILD_TRANSPARENT shows the background colour behind it.
    if (strip.mask && !(style & ILD_TRANSPARENT) && back != CLR_NONE) {
        RECT area{x, y, x + cx, y + cy};
        HBRUSH brush = CreateSolidBrush(back);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    std::optional<COLORREF> blend;
    // Both blend styles give the same half mix. CLR_DEFAULT and CLR_NONE as foreground both fall
    // back to the highlight colour.
    if (style & (ILD_BLEND50 | ILD_BLEND25)) {
        COLORREF with = Resolve(foreground, GetSysColor(COLOR_HIGHLIGHT));
        blend = with == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : with;
    }
    // The source's top is always 0, because the images of a strip lie in a single row.
    return zx::gdi32::DrawBitmapPart(dc, x, y, strip.bitmap, image.x, 0, cx, cy, strip.mask, blend);
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style)
{
    return ImageList_DrawEx(handle, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HIMAGELIST ImageList_LoadBitmapA(HINSTANCE instance, LPCSTR bitmapId, int cx, int, COLORREF mask)
{
    HBITMAP bitmap = LoadBitmapA(instance, bitmapId);
    if (bitmap == nullptr)
        return nullptr;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    // The image height is the bitmap's own, so the resource must hold one row of images. A cx of 0
    // or less makes the creation fail.
    HIMAGELIST handle = ImageList_Create(cx, info.bmHeight, ILC_COLOR | (mask != CLR_NONE ? ILC_MASK : 0), 0, 1);
    auto list = handle != nullptr ? Lookup(handle) : nullptr;
    if (!list) {
        // No strip has taken the bitmap yet, so it is freed here.
        DeleteObject(bitmap);
        return nullptr;
    }
    std::optional<COLORREF> key;
    if (mask != CLR_NONE)
        key = mask & 0x00FFFFFF;
    // The strip is the loaded bitmap itself, so its glyphs come along.
    if (AddStrip(*list, bitmap, info.bmWidth, key) < 0) {
        // AddStrip has already deleted the bitmap, which leaves only the empty list to destroy.
        ImageList_Destroy(handle);
        return nullptr;
    }
    return handle;
}

namespace zx::comctl32 {
namespace {

// The image's dark pixels (its drawing, not its light highlights or the
// button's face behind it) as a shape: in the highlight one pixel down and
// right, in the shadow over it; the rest the mask key.
HBITMAP MakeEmbossed(const Strip& strip, int left, int cx, int cy)
{
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    // One pixel wider and higher than the image, to make room for the shifted highlight.
    HBITMAP embossed = CreateCompatibleBitmap(target, cx + 1, cy + 1);
    HGDIOBJ oldSource = SelectObject(source, strip.bitmap);
    HGDIOBJ oldTarget = SelectObject(target, embossed);
    const RECT all{0, 0, cx + 1, cy + 1};
    HBRUSH key = CreateSolidBrush(kMaskKey);
    FillRect(target, &all, key);
    DeleteObject(key);
    std::vector<bool> shape(static_cast<size_t>(cx * cy));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const COLORREF c = GetPixel(source, left + x, y) & 0x00FFFFFF;
            // The usual brightness weights in thousandths. Light grey (192, 192, 192) gives 192
            // and is left out, mid grey (128, 128, 128) gives 128 and counts as drawing, and pure
            // red gives 76.
            const int luminance = (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
            // The mask colour is tested as well, since a dark one would otherwise count as part of
            // the drawing.
            shape[static_cast<size_t>(y * cx + x)] = (!strip.mask || c != *strip.mask) && luminance < 160;
        }
    // The highlight goes first, so that the shadow covers it where the two overlap. The one number
    // shifts both x and y.
    for (const auto& [dx, colour] : {std::pair{1, COLOR_3DHILIGHT}, std::pair{0, COLOR_3DSHADOW}})
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (shape[static_cast<size_t>(y * cx + x)])
                    SetPixel(target, x + dx, y + dx, GetSysColor(colour));
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    return embossed;
}

} // namespace

// Draws an image in its disabled look, making the embossed bitmap on the first call and reusing it
// afterwards. A bad handle or index gives FALSE.
BOOL DrawImageEmbossed(HIMAGELIST handle, int index, HDC dc, int x, int y)
{
    auto list = Lookup(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    const Image& image = list->images[static_cast<size_t>(index)];
    Strip& strip = list->strips[image.strip];
    // The look-up adds a null entry for a new left edge, and the reference lets the bitmap made
    // below be stored in it. The strip's destruction code frees it with the rest.
    HBITMAP& embossed = strip.embossed[image.x];
    if (embossed == nullptr)
        embossed = MakeEmbossed(strip, image.x, list->cx, list->cy);
    return zx::gdi32::DrawBitmapPart(dc, x, y, embossed, 0, 0, list->cx + 1, list->cy + 1, kMaskKey, std::nullopt);
}

} // namespace zx::comctl32
