#pragma once
// The application's resources: typed tables that the resource compiler
// (tools/rc) generates from res/ and links into the program. Windows,
// dialogs, strings and bitmaps are read from here by user32 and gdi32.
#include <span>

#include "platform/kernel32/WinTypes.h"

namespace zx::res {

// Styles are carried as the platform's bit values; positions in dialog units.
struct DialogItem {
    const char* className; // "BUTTON", "STATIC", "EDIT", "SysListView32", ...
    const char* text;
    WORD id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
};

struct Dialog {
    WORD id;
    const char* caption;
    DWORD style;
    DWORD exStyle;
    const char* fontName;
    WORD pointSize;
    short x, y, cx, cy;
    std::span<const DialogItem> items;
};

// Pixels are 0x00RRGGBB, rows top to bottom. A bitmap that is a strip of
// images (check boxes, toolbar buttons) carries one terminal glyph per image
// of glyphWidth pixels, for renderers that draw in character cells.
struct Bitmap {
    WORD id;
    int width;
    int height;
    int colours; // the colour depth it was drawn for: 16, 256 or 0 for true colour
    std::span<const DWORD> pixels;
    int glyphWidth;
    std::span<const char* const> glyphs; // UTF-8
};

struct StringEntry {
    WORD id;
    const char* text;
};

struct Module {
    std::span<const Dialog> dialogs;
    std::span<const Bitmap> bitmaps;
    std::span<const StringEntry> strings;
};

// The resources linked into this program, or an empty module when none are.
const Module& ApplicationResources();
const Dialog* FindDialog(WORD id);
const Bitmap* FindBitmap(WORD id);
const char* FindString(WORD id);

} // namespace zx::res

// A program's generated resources define this symbol; programs without any
// (most tests) leave it undefined.
extern const zx::res::Module g_zavexApplicationResources __attribute__((weak));
