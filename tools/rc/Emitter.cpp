#include "tools/rc/Emitter.h"

#include <cstdio>
#include <sstream>

namespace zx::rc {
namespace {

std::string Span(const std::string& array, bool empty) { return empty ? "{}" : array; }

// Ids are 16 bits on the program's side: -1 becomes 0xFFFF.
std::string Word(long id) { return "static_cast<WORD>(" + std::to_string(static_cast<unsigned short>(id)) + ")"; }

void EmitDialogs(std::ostringstream& out, const Script& script)
{
    for (std::size_t d = 0; d < script.dialogs.size(); ++d) {
        const Dialog& dialog = script.dialogs[d];
        if (dialog.items.empty())
            continue;
        out << "const zx::res::DialogItem kDialog" << d << "Items[] = {\n";
        for (const DialogItem& item : dialog.items)
            out << "    {" << CppLiteral(item.className) << ", " << CppLiteral(item.text) << ", " << Word(item.id)
                << ", static_cast<DWORD>(" << item.style << "), static_cast<DWORD>(" << item.exStyle << "), " << item.x
                << ", " << item.y << ", " << item.cx << ", " << item.cy << "},\n";
        out << "};\n";
    }
    if (script.dialogs.empty())
        return;
    out << "const zx::res::Dialog kDialogs[] = {\n";
    for (std::size_t d = 0; d < script.dialogs.size(); ++d) {
        const Dialog& dialog = script.dialogs[d];
        out << "    {" << Word(dialog.id) << ", " << CppLiteral(dialog.caption) << ", static_cast<DWORD>("
            << dialog.style << "), static_cast<DWORD>(" << dialog.exStyle << "), " << CppLiteral(dialog.fontName)
            << ", " << dialog.pointSize << ", " << dialog.x << ", " << dialog.y << ", " << dialog.cx << ", "
            << dialog.cy << ", " << Span("kDialog" + std::to_string(d) + "Items", dialog.items.empty()) << "},\n";
    }
    out << "};\n";
}

// Pixels and glyphs of one bitmap as arrays named after `name`; the
// record that refers to them is returned.
std::string EmitBitmapData(std::ostringstream& out, const Bitmap& bitmap, const std::string& name)
{
    out << "const DWORD " << name << "Pixels[] = {";
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%06X", bitmap.pixels[i]);
        out << (i % 8 == 0 ? "\n    " : " ") << hex << ",";
    }
    out << "\n};\n";
    if (!bitmap.glyphs.empty()) {
        out << "const char* const " << name << "Glyphs[] = {";
        for (const std::string& glyph : bitmap.glyphs)
            out << CppLiteral(glyph) << ", ";
        out << "};\n";
    }
    return "{" + Word(bitmap.id) + ", " + std::to_string(bitmap.width) + ", " + std::to_string(bitmap.height) + ", " +
           std::to_string(bitmap.colours) + ", " + name + "Pixels, " + std::to_string(bitmap.glyphWidth) + ", " +
           Span(name + "Glyphs", bitmap.glyphs.empty()) + "}";
}

void EmitBitmaps(std::ostringstream& out, const Script& script)
{
    std::vector<std::string> records;
    for (std::size_t b = 0; b < script.bitmaps.size(); ++b)
        records.push_back(EmitBitmapData(out, script.bitmaps[b], "kBitmap" + std::to_string(b)));
    if (records.empty())
        return;
    out << "const zx::res::Bitmap kBitmaps[] = {\n";
    for (const std::string& record : records)
        out << "    " << record << ",\n";
    out << "};\n";
}

void EmitIcons(std::ostringstream& out, const Script& script)
{
    for (std::size_t i = 0; i < script.icons.size(); ++i) {
        std::vector<std::string> records;
        const Icon& icon = script.icons[i];
        for (std::size_t n = 0; n < icon.images.size(); ++n)
            records.push_back(
                EmitBitmapData(out, icon.images[n], "kIcon" + std::to_string(i) + "Image" + std::to_string(n)));
        out << "const zx::res::Bitmap kIcon" << i << "Images[] = {\n";
        for (const std::string& record : records)
            out << "    " << record << ",\n";
        out << "};\n";
    }
    if (script.icons.empty())
        return;
    out << "const zx::res::Icon kIcons[] = {\n";
    for (std::size_t i = 0; i < script.icons.size(); ++i)
        out << "    {" << Word(script.icons[i].id) << ", kIcon" << i << "Images},\n";
    out << "};\n";
}

void EmitStrings(std::ostringstream& out, const Script& script)
{
    if (script.strings.empty())
        return;
    out << "const zx::res::StringEntry kStrings[] = {\n";
    for (const StringEntry& entry : script.strings)
        out << "    {" << Word(entry.id) << ", " << CppLiteral(entry.text) << "},\n";
    out << "};\n";
}

// A popup's entries come before the array that names them.
std::string EmitMenuEntries(std::ostringstream& out, const std::vector<MenuEntry>& entries, const std::string& name)
{
    std::vector<std::string> children;
    for (std::size_t e = 0; e < entries.size(); ++e)
        children.push_back(
            entries[e].items.empty() ? "{}" : EmitMenuEntries(out, entries[e].items, name + "_" + std::to_string(e)));
    out << "const zx::res::MenuEntry " << name << "[] = {\n";
    for (std::size_t e = 0; e < entries.size(); ++e)
        out << "    {" << CppLiteral(entries[e].text) << ", " << Word(entries[e].id) << ", " << entries[e].flags
            << "u, " << children[e] << "},\n";
    out << "};\n";
    return name;
}

void EmitMenus(std::ostringstream& out, const Script& script)
{
    std::vector<std::string> names;
    for (std::size_t m = 0; m < script.menus.size(); ++m)
        names.push_back(script.menus[m].items.empty()
                            ? "{}"
                            : EmitMenuEntries(out, script.menus[m].items, "kMenu" + std::to_string(m)));
    if (names.empty())
        return;
    out << "const zx::res::Menu kMenus[] = {\n";
    for (std::size_t m = 0; m < script.menus.size(); ++m)
        out << "    {" << Word(script.menus[m].id) << ", " << names[m] << "},\n";
    out << "};\n";
}

void EmitAccelerators(std::ostringstream& out, const Script& script)
{
    for (std::size_t t = 0; t < script.accelerators.size(); ++t) {
        if (script.accelerators[t].entries.empty())
            continue;
        out << "const zx::res::AcceleratorEntry kAccelerators" << t << "[] = {\n";
        for (const Accelerator& a : script.accelerators[t].entries)
            out << "    {" << a.flags << ", " << Word(a.key) << ", " << Word(a.command) << "},\n";
        out << "};\n";
    }
    if (script.accelerators.empty())
        return;
    out << "const zx::res::AcceleratorTable kAcceleratorTables[] = {\n";
    for (std::size_t t = 0; t < script.accelerators.size(); ++t)
        out << "    {" << Word(script.accelerators[t].id) << ", "
            << Span("kAccelerators" + std::to_string(t), script.accelerators[t].entries.empty()) << "},\n";
    out << "};\n";
}

void EmitToolbars(std::ostringstream& out, const Script& script)
{
    for (std::size_t t = 0; t < script.toolbars.size(); ++t) {
        if (script.toolbars[t].items.empty())
            continue;
        out << "const WORD kToolbar" << t << "Items[] = {";
        for (long item : script.toolbars[t].items)
            out << item << ", ";
        out << "};\n";
    }
    if (script.toolbars.empty())
        return;
    out << "const zx::res::Toolbar kToolbars[] = {\n";
    for (std::size_t t = 0; t < script.toolbars.size(); ++t) {
        const Toolbar& toolbar = script.toolbars[t];
        out << "    {" << Word(toolbar.id) << ", " << toolbar.buttonWidth << ", " << toolbar.buttonHeight << ", "
            << Span("kToolbar" + std::to_string(t) + "Items", toolbar.items.empty()) << "},\n";
    }
    out << "};\n";
}

void EmitVersion(std::ostringstream& out, const Script& script)
{
    const Version& v = script.version;
    if (!v.present)
        return;
    if (!v.strings.empty()) {
        out << "const zx::res::VersionString kVersionStrings[] = {\n";
        for (const auto& [key, value] : v.strings)
            out << "    {" << CppLiteral(key) << ", " << CppLiteral(value) << "},\n";
        out << "};\n";
    }
    auto four = [](const long(&parts)[4]) {
        return "{" + std::to_string(parts[0]) + ", " + std::to_string(parts[1]) + ", " + std::to_string(parts[2]) +
               ", " + std::to_string(parts[3]) + "}";
    };
    out << "const zx::res::Version kVersion = {" << four(v.fileVersion) << ", " << four(v.productVersion) << ", "
        << v.flagsMask << "u, " << v.flags << "u, " << v.os << "u, " << v.type << "u, " << v.subtype << "u, "
        << v.language << ", " << v.codePage << ", " << Span("kVersionStrings", v.strings.empty()) << "};\n";
}

} // namespace

std::string CppLiteral(const std::string& bytes)
{
    std::string literal = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') { // '?' could start a trigraph
            literal += static_cast<char>(c);
        } else {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            literal += octal;
        }
    }
    return literal + "\"";
}

std::string EmitModule(const Script& script, const std::string& scriptName)
{
    std::ostringstream out;
    out << "// Generated by zavex-rc from " << scriptName << "; do not edit.\n";
    out << "#include \"platform/windows.h\"\n#include \"platform/kernel32/Resources.h\"\n";
    out << "\nnamespace {\n\n";
    EmitDialogs(out, script);
    EmitBitmaps(out, script);
    EmitIcons(out, script);
    EmitStrings(out, script);
    EmitMenus(out, script);
    EmitAccelerators(out, script);
    EmitToolbars(out, script);
    EmitVersion(out, script);
    out << "\n} // namespace\n\n";
    out << "extern const zx::res::Module g_zavexApplicationResources = {\n"
        << "    " << Span("kDialogs", script.dialogs.empty()) << ",\n"
        << "    " << Span("kBitmaps", script.bitmaps.empty()) << ",\n"
        << "    " << Span("kStrings", script.strings.empty()) << ",\n"
        << "    " << Span("kIcons", script.icons.empty()) << ",\n"
        << "    " << Span("kMenus", script.menus.empty()) << ",\n"
        << "    " << Span("kAcceleratorTables", script.accelerators.empty()) << ",\n"
        << "    " << Span("kToolbars", script.toolbars.empty()) << ",\n"
        << "    " << (script.version.present ? "&kVersion" : "nullptr") << ",\n"
        << "    " << script.language << ",\n};\n";
    return out.str();
}

} // namespace zx::rc
