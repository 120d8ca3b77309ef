#pragma once
// The application's resources: typed tables that the resource compiler
// (tools/rc) generates from res/ and links into the program. Dialogs,
// strings, menus, accelerators, icons, bitmaps and toolbars are read from
// here by user32, gdi32 and comctl32.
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

// One icon in its sizes, largest first; each image may carry a glyph.
struct Icon {
    WORD id;
    std::span<const Bitmap> images;
};

// flags are the menu functions' MF_ bits (grayed, checked, popup,
// separator, ...); a popup's entries are its items.
struct MenuEntry {
    const char* text;
    WORD id;
    UINT flags;
    std::span<const MenuEntry> items;
};

struct Menu {
    WORD id;
    std::span<const MenuEntry> items;
};

// flags are the accelerator functions' F-bits (virtual key, shift, ...).
struct AcceleratorEntry {
    BYTE flags;
    WORD key;
    WORD command;
};

struct AcceleratorTable {
    WORD id;
    std::span<const AcceleratorEntry> entries;
};

// Button commands in order, 0 for a separator; the bitmap of the same id
// holds one image per button, left to right.
struct Toolbar {
    WORD id;
    int buttonWidth;
    int buttonHeight;
    std::span<const WORD> items;
};

struct VersionString {
    const char* key;
    const char* value;
};

struct Version {
    WORD fileVersion[4];
    WORD productVersion[4];
    DWORD flagsMask;
    DWORD flags;
    DWORD os;
    DWORD type;
    DWORD subtype;
    WORD language;
    WORD codePage;
    std::span<const VersionString> strings;
};

struct Module {
    std::span<const Dialog> dialogs;
    std::span<const Bitmap> bitmaps;
    std::span<const StringEntry> strings;
    std::span<const Icon> icons = {};
    std::span<const Menu> menus = {};
    std::span<const AcceleratorTable> accelerators = {};
    std::span<const Toolbar> toolbars = {};
    const Version* version = nullptr;
    WORD language = 0;
};

// The resources linked into this program, or an empty module when none are.
const Module& ApplicationResources();
const Dialog* FindDialog(WORD id);
const Bitmap* FindBitmap(WORD id);
const char* FindString(WORD id);
const Icon* FindIcon(WORD id);
const Menu* FindMenu(WORD id);
const AcceleratorTable* FindAccelerators(WORD id);
const Toolbar* FindToolbar(WORD id);

} // namespace zx::res

// A program's generated resources define this symbol; programs without any
// (most tests) leave it undefined.
extern const zx::res::Module g_zavexApplicationResources __attribute__((weak));
