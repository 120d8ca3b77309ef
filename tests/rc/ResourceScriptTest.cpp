#include <gtest/gtest.h>

#include <map>

#include "tools/rc/Emitter.h"
#include "tools/rc/Lexer.h"
#include "tools/rc/Parser.h"

namespace {

using namespace zx::rc;

struct Files {
    std::map<std::string, std::string> contents;
    FileReader reader()
    {
        return [this](const std::string& name) {
            auto it = contents.find(name);
            if (it == contents.end())
                throw ScriptError("cannot read " + name);
            return it->second;
        };
    }
};

const char* kPixels = "size 2 1\ncolours 16\nglyphs \"a\" \"b\"\npalette\nR ff0000\nk 000000\npixels\nRk\n";

TEST(ResourceScript, DialogWithControlsDefaultsAndIncludes)
{
    Files files;
    files.contents["ids.h"] = "#pragma once\n#define IDD_X 130\n#define IDC_LIST 1000\n#define NAME_ONLY x\n";
    const FileReader reader = files.reader();
    Script script = ParseScript(R"(#include "ids.h"
// a comment
IDD_X DIALOG 0, 0, 226, 133
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Say ""hi""\tnow"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 169, 7, 50, 14
    PUSHBUTTON "&Refresh", 3, 169, 75, 50, 14, NOT WS_TABSTOP
    CONTROL "", IDC_LIST, "SysListView32", LVS_REPORT | WS_BORDER,
            7, 7, 152, 119
END
)", reader);
    EXPECT_EQ(script.defines.at("IDD_X"), 130);
    EXPECT_EQ(script.defines.count("NAME_ONLY"), 0u);
    ASSERT_EQ(script.dialogs.size(), 1u);
    const Dialog& dialog = script.dialogs[0];
    EXPECT_EQ(dialog.caption, "Say \"hi\"\tnow");
    EXPECT_EQ(dialog.style, "DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT");
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.cx, 226);
    ASSERT_EQ(dialog.items.size(), 3u);
    EXPECT_EQ(dialog.items[0].className, "BUTTON");
    EXPECT_EQ(dialog.items[0].style, "WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP");
    EXPECT_EQ(dialog.items[1].style, "(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP) & ~(WS_TABSTOP)");
    EXPECT_EQ(dialog.items[2].className, "SysListView32");
    EXPECT_EQ(dialog.items[2].style, "WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER");
    EXPECT_EQ(dialog.items[2].cy, 119);
}

TEST(ResourceScript, StringTableAndBitmap)
{
    Files files;
    files.contents["boxes.pix"] = kPixels;
    Script script = ParseScript("STRINGTABLE\nBEGIN\n 57344 \"Zavex\"\n 1, \"two\\nlines\"\nEND\n"
                                "5 BITMAP \"boxes.pix\"\n",
                                files.reader());
    ASSERT_EQ(script.strings.size(), 2u);
    EXPECT_EQ(script.strings[1].text, "two\nlines");
    ASSERT_EQ(script.bitmaps.size(), 1u);
    EXPECT_EQ(script.bitmaps[0].pixels, (std::vector<unsigned>{0xFF0000, 0x000000}));
    EXPECT_EQ(script.bitmaps[0].glyphs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(script.bitmaps[0].glyphWidth, 2);
}

TEST(ResourceScript, ErrorsNameTheirLine)
{
    Files files;
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", "line 2: expected a number"},
        {"\n\nSTRINGTABLE\nBEGIN\n 1 \"open\n", "line 5: unterminated string"},
        {"1 MENUX\n", "line 1: unknown statement '1'"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n WIDGET \"x\", 1, 0,0,1,1\nEND\n", "line 3: unknown control 'WIDGET'"},
        {"1 BITMAP \"missing.pix\"\n", "cannot read missing.pix"},
        {"1 DIALOG 0x, 0, 1, 1\n", "line 1: not a number: 0x"},
    };
    for (const auto& c : cases) {
        try {
            ParseScript(c.script, files.reader());
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << " vs " << c.message;
        }
    }
}

TEST(PixelMap, RejectsMapsThatDoNotMatchTheirSize)
{
    const char* bad[] = {
        "size 2 1\npalette\nR ff0000\npixels\nRRR\n",          // row too long
        "size 2 2\npalette\nR ff0000\npixels\nRR\n",           // a row missing
        "size 2 1\npalette\nR ff0000\npixels\nRx\n",           // colour not in the palette
        "size 0 1\n",                                          // no pixels at all
        "palette\nR ff0000\npixels\nRR\n",                     // size missing
        "size 1 1\npalette\nR fg0000\npixels\nR\n",            // bad hex
    };
    for (const char* map : bad)
        EXPECT_THROW(ParsePixelMap(map), ScriptError) << map;
}

TEST(Emitter, LiteralsEscapeQuotesAndNonAscii)
{
    EXPECT_EQ(CppLiteral("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(CppLiteral("\n?"), R"("\012\077")");
    EXPECT_EQ(CppLiteral("\xE2\x98\x90"), R"("\342\230\220")");
}

TEST(Emitter, EmptyTablesBecomeEmptySpans)
{
    Script script;
    script.strings.push_back({"AFX_IDS_APP_TITLE", "Zavex"});
    std::string source = EmitModule(script, "x.rc", "res/");
    EXPECT_NE(source.find("{static_cast<WORD>(AFX_IDS_APP_TITLE), \"Zavex\"}"), std::string::npos);
    EXPECT_NE(source.find("    {},\n    {},\n    kStrings,"), std::string::npos) << source;
}

} // namespace
