#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "tools/rc/Script.h"

namespace zx::rc {

// Reads a file named in the script (a header, a bitmap) relative to the
// script's folder; throws ScriptError when it can't.
using FileReader = std::function<std::string(const std::string& name)>;

Script ParseScript(std::string_view text, const FileReader& readFile);

// #define NAME NUMBER lines of a header; other lines are ignored.
void ReadDefines(std::string_view header, std::map<std::string, long>& defines);

// A pixel map: "size W H", "colours N", optional "glyph-width N" and
// "glyphs "..." ...", "palette" then one "<char> <rrggbb>" per line, then
// "pixels" and H rows of W palette characters.
Bitmap ParsePixelMap(std::string_view text);

} // namespace zx::rc
