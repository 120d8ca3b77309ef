#pragma once
// What a resource script says, as the compiler reads it. Styles stay text
// (C++ expressions of the platform's style names) so the program's own
// headers give them their values.
#include <map>
#include <string>
#include <vector>

namespace zx::rc {

struct DialogItem {
    std::string className;
    std::string text;
    std::string id;    // expression
    std::string style; // expression
    std::string exStyle = "0";
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
    std::string id;
    std::string caption;
    std::string style = "0";
    std::string exStyle = "0";
    std::string fontName;
    int pointSize = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::vector<DialogItem> items;
};

struct Bitmap {
    std::string id;
    int width = 0, height = 0, colours = 0;
    std::vector<unsigned> pixels; // 0x00RRGGBB, top row first
    int glyphWidth = 0;
    std::vector<std::string> glyphs;
};

struct StringEntry {
    std::string id;
    std::string text; // already unescaped
};

struct Script {
    std::vector<std::string> includes; // headers the generated code needs for ids
    std::map<std::string, long> defines;
    std::vector<Dialog> dialogs;
    std::vector<Bitmap> bitmaps;
    std::vector<StringEntry> strings;
};

} // namespace zx::rc
