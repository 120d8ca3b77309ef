#pragma once
// What a resource script says, as the compiler reads it. Ids are resolved
// to numbers as they are read (an unknown name is an error); styles stay
// text (C++ expressions of the platform's style names) so the program's own
// headers give them their values.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zx::rc {

struct DialogItem {
    std::string className;
    std::string text;
    long id = 0;
    std::string style; // expression
    std::string exStyle = "0";
    int x = 0, y = 0, cx = 0, cy = 0;
    int line = 0;
};

struct Dialog {
    long id = 0;
    std::string caption;
    std::string style = "0";
    std::string exStyle = "0";
    std::string fontName;
    int pointSize = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::vector<DialogItem> items;
    int line = 0;
};

struct Bitmap {
    long id = 0;
    int width = 0, height = 0, colours = 0;
    std::vector<unsigned> pixels; // 0x00RRGGBB, top row first
    int glyphWidth = 0;
    std::vector<std::string> glyphs;
    int line = 0;
};

// One icon in several sizes, largest first as the file lists them.
struct Icon {
    long id = 0;
    std::vector<Bitmap> images;
    int line = 0;
};

struct StringEntry {
    long id = 0;
    std::string text; // already unescaped
    int line = 0;
};

// Menu flags as the program reads them (the menu functions' bit values).
constexpr unsigned kMenuGrayed = 0x0001;
constexpr unsigned kMenuInactive = 0x0002;
constexpr unsigned kMenuChecked = 0x0008;
constexpr unsigned kMenuPopup = 0x0010;
constexpr unsigned kMenuBarBreak = 0x0020;
constexpr unsigned kMenuBreak = 0x0040;
constexpr unsigned kMenuSeparator = 0x0800;
constexpr unsigned kMenuHelp = 0x4000;

struct MenuEntry {
    std::string text;
    long id = 0;
    unsigned flags = 0;
    std::vector<MenuEntry> items; // a popup's entries
    int line = 0;
};

struct Menu {
    long id = 0;
    std::vector<MenuEntry> items;
    int line = 0;
};

// Accelerator flags, as the accelerator functions read them.
constexpr unsigned kAccelVirtKey = 0x01;
constexpr unsigned kAccelNoInvert = 0x02;
constexpr unsigned kAccelShift = 0x04;
constexpr unsigned kAccelControl = 0x08;
constexpr unsigned kAccelAlt = 0x10;

struct Accelerator {
    long key = 0;
    long command = 0;
    unsigned flags = 0;
    int line = 0;
};

struct AcceleratorTable {
    long id = 0;
    std::vector<Accelerator> entries;
    int line = 0;
};

// Button commands in order; 0 is a separator.
struct Toolbar {
    long id = 0;
    int buttonWidth = 0, buttonHeight = 0;
    std::vector<long> items;
    int line = 0;
};

struct Version {
    bool present = false;
    long fileVersion[4]{};
    long productVersion[4]{};
    long flagsMask = 0, flags = 0, os = 0, type = 0, subtype = 0;
    long language = 0, codePage = 0;
    std::vector<std::pair<std::string, std::string>> strings;
};

struct Script {
    std::map<std::string, long> defines;
    long language = 0;
    std::vector<Dialog> dialogs;
    std::vector<Bitmap> bitmaps;
    std::vector<Icon> icons;
    std::vector<StringEntry> strings;
    std::vector<Menu> menus;
    std::vector<AcceleratorTable> accelerators;
    std::vector<Toolbar> toolbars;
    Version version;
};

} // namespace zx::rc
