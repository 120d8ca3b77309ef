/*
 * Serves the system colours from a fixed table, as values and as brushes. The brushes are made
 * together on the first request, one per colour, and are then shared by all callers. ResolveBrush
 * and the edge drawing take their colours from here, so a change to the table reaches them as
 * well.
 */
#include <array>
#include <mutex>

#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/kernel32.h"

namespace {

// The classic grey scheme: white windows, navy highlight, grey buttons.
constexpr std::array<COLORREF, COLOR_INFOBK + 1> kSystemColours{
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
};

} // namespace

// An index out of range gives 0 with no error set, which cannot be told from a black entry such as
// COLOR_BTNTEXT.
DWORD GetSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSystemColours.size()))
        return 0;
    return kSystemColours[static_cast<std::size_t>(index)];
}

// Repeated calls with one index return the same handle, so callers may ask at every paint without
// the table growing. Unlike GetSysColor, a bad index sets an error and returns null.
HBRUSH GetSysColorBrush(int index)
{
    static std::once_flag once;
    static std::array<HBRUSH, kSystemColours.size()> brushes{};
    std::call_once(once, [] {
        for (std::size_t i = 0; i < brushes.size(); ++i) {
            auto brush = std::make_shared<zx::gdi32::Brush>(kSystemColours[i]);
            // Shared handles must be stock: a caller's DeleteObject would otherwise remove the
            // brush for all later users.
            brush->stock = true;
            brushes[i] = reinterpret_cast<HBRUSH>(zx::gdi32::InsertObject(std::move(brush)));
        }
    });
    if (index < 0 || index >= static_cast<int>(brushes.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return brushes[static_cast<std::size_t>(index)];
}
