/*
 * Parses small resource scripts and compares the resulting tables with expected values; two tests
 * also search the C++ source emitted from a script. Included headers and pixel maps come from an
 * in-memory map through a reader callback, so a test states its whole input. Rejected scripts are
 * matched by a part of the error text, and pixel maps and string literals are also tested on their
 * own.
 */
#include <gtest/gtest.h>

#include <map>

#include "tools/rc/Emitter.h"
#include "tools/rc/Lexer.h"
#include "tools/rc/Parser.h"

namespace {

using namespace zx::rc;

// The reader keeps a pointer to this object, so the object must outlive it and stay where it is.
// Contents added after reader() was called are still found.
struct Files {
    std::map<std::string, std::string> contents;
    FileReader reader()
    {
        return [this](const std::string& name) {
            auto it = contents.find(name);
            // Throwing the parser's own error type lets a missing file be caught in the same way
            // as a bad script.
            if (it == contents.end())
                throw ScriptError("cannot read " + name);
            return it->second;
        };
    }
};

// One row of two pixels: the row "Rk" looks up R and k in the palette and gives 0xFF0000,
// 0x000000.
const char* kPixels = "size 2 1\ncolours 16\nglyphs \"a\" \"b\"\npalette\nR ff0000\nk 000000\npixels\nRk\n";

TEST(ResourceScript, DialogWithControlsDefaultsAndIncludes)
{
    Files files;
    // NAME_ONLY has a value that is no number. It must be left out of the defines without failing
    // the script.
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
)",
                                reader);
    EXPECT_EQ(script.defines.at("IDD_X"), 130);
    EXPECT_EQ(script.dialogs.at(0).id, 130);
    EXPECT_EQ(script.dialogs.at(0).items.at(2).id, 1000);
    EXPECT_EQ(script.defines.count("NAME_ONLY"), 0u);
    ASSERT_EQ(script.dialogs.size(), 1u);
    const Dialog& dialog = script.dialogs[0];
    // The raw string hands the parser the doubled quotes and the backslash-t as written; it must
    // turn them into single quotes and a tab.
    EXPECT_EQ(dialog.caption, "Say \"hi\"\tnow");
    // DS_SETFONT is not in the STYLE line; it is expected because the dialog has a FONT line.
    EXPECT_EQ(dialog.style, "DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT");
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.cx, 226);
    ASSERT_EQ(dialog.items.size(), 3u);
    EXPECT_EQ(dialog.items[0].className, "BUTTON");
    // The script gives this button no style at all, so the whole expression comes from the
    // DEFPUSHBUTTON keyword.
    EXPECT_EQ(dialog.items[0].style, "WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP");
    // NOT has to clear a bit that the keyword's defaults set, so it becomes a mask over the
    // complete expression and not one more term.
    EXPECT_EQ(dialog.items[1].style, "(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP) & ~(WS_TABSTOP)");
    EXPECT_EQ(dialog.items[2].className, "SysListView32");
    // A generic CONTROL gets only the child and visible bits by default; a tab stop would have to
    // be asked for.
    EXPECT_EQ(dialog.items[2].style, "WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER");
    // The position and size stand on a continuation line, so this also shows that a statement may
    // run past the line end.
    EXPECT_EQ(dialog.items[2].cy, 119);
}

TEST(ResourceScript, StringTableAndBitmap)
{
    Files files;
    files.contents["boxes.pix"] = kPixels;
    // One entry has a comma after its id and the other has none; both forms must parse.
    Script script = ParseScript("STRINGTABLE\nBEGIN\n 57344 \"Zavex\"\n 1, \"two\\nlines\"\nEND\n"
                                "5 BITMAP \"boxes.pix\"\n",
                                files.reader());
    ASSERT_EQ(script.strings.size(), 2u);
    // Strings keep the order of the script and are not sorted: id 1 comes second, after 57344.
    EXPECT_EQ(script.strings[1].text, "two\nlines");
    ASSERT_EQ(script.bitmaps.size(), 1u);
    EXPECT_EQ(script.bitmaps[0].pixels, (std::vector<unsigned>{0xFF0000, 0x000000}));
    EXPECT_EQ(script.bitmaps[0].glyphs, (std::vector<std::string>{"a", "b"}));
    // The map has no glyph-width line, and the expected value equals its full width of 2.
    EXPECT_EQ(script.bitmaps[0].glyphWidth, 2);
}

TEST(ResourceScript, MenusAcceleratorsToolbarsIconsAndVersion)
{
    Files files;
    files.contents["ids.h"] = "#define ID_SAVE 57603\n#define ID_EXIT 57665\n#define IDR_MAIN 128\n";
    // A strip 32 pixels wide with glyphs of 16 holds two pictures, one for each of the toolbar's
    // two buttons; the separator needs none.
    files.contents["strip.pix"] = "size 32 1\ncolours 16\nglyph-width 16\npalette\nk 000000\npixels\n"
                                  "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\n";
    // The --- line divides the file into two images, 2 x 2 and 1 x 1, each with its own palette.
    files.contents["icon.pix"] = "size 2 2\npalette\nk 000000\npixels\nkk\nkk\n---\nsize 1 1\npalette\n"
                                 "k 000000\npixels\nk\n";
    Script script = ParseScript(R"(#include "ids.h"
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
IDR_MAIN MENU DISCARDABLE
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Save\tCtrl+S", ID_SAVE
        MENUITEM SEPARATOR
        MENUITEM "Recent", 57616, GRAYED
        POPUP "More", GRAYED
        BEGIN
            MENUITEM "E&xit", ID_EXIT, CHECKED
        END
    END
END
IDR_MAIN ACCELERATORS
BEGIN
    "s", ID_SAVE, VIRTKEY, CONTROL
    VK_BACK, 57643, VIRTKEY, ALT
    VK_F6, 57681, VIRTKEY, SHIFT
    "^C", 3
END
IDR_MAIN BITMAP "strip.pix"
IDR_MAIN TOOLBAR 16, 1
BEGIN
    BUTTON ID_SAVE
    SEPARATOR
    BUTTON ID_EXIT
END
IDR_MAIN ICON "icon.pix"
VS_VERSION_INFO VERSIONINFO
 FILEVERSION 1,0,0,0
 PRODUCTVERSION 1,2,3,4
 FILEFLAGSMASK 0x3fL
 FILEOS VOS_NT_WINDOWS32
 FILETYPE VFT_APP
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904b0"
        BEGIN
            VALUE "CompanyName", "\0"
            VALUE "FileVersion", "1.0\0"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1200
    END
END
)",
                                files.reader());
    // The sublanguage sits above the low ten bits: (1 << 10) | 9 = 0x0409.
    EXPECT_EQ(script.language, 0x0409);
    ASSERT_EQ(script.menus.size(), 1u);
    const std::vector<MenuEntry>& bar = script.menus[0].items;
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].flags, kMenuPopup);
    ASSERT_EQ(bar[0].items.size(), 4u);
    EXPECT_EQ(bar[0].items[0].text, "&Save\tCtrl+S");
    EXPECT_EQ(bar[0].items[0].id, 57603);
    EXPECT_EQ(bar[0].items[1].flags, kMenuSeparator);
    EXPECT_EQ(bar[0].items[2].flags, kMenuGrayed);
    EXPECT_EQ(bar[0].items[3].flags, kMenuPopup | kMenuGrayed);
    EXPECT_EQ(bar[0].items[3].items.at(0).flags, kMenuChecked);

    ASSERT_EQ(script.accelerators.size(), 1u);
    const std::vector<Accelerator>& keys = script.accelerators[0].entries;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, 'S'); // virtual keys of letters are the capitals
    EXPECT_EQ(keys[0].flags, kAccelVirtKey | kAccelControl);
    EXPECT_EQ(keys[1].key, 0x08);
    EXPECT_EQ(keys[1].flags, kAccelVirtKey | kAccelAlt);
    EXPECT_EQ(keys[2].key, 0x75);
    // Without VIRTKEY the caret form is folded into the character itself: 'C' is 67, and 67 - 64 =
    // 3. That is why no control flag is expected below.
    EXPECT_EQ(keys[3].key, 3); // a control character
    EXPECT_EQ(keys[3].flags, 0u);

    ASSERT_EQ(script.toolbars.size(), 1u);
    // A separator is stored as id 0, so it keeps its place between the buttons.
    EXPECT_EQ(script.toolbars[0].items, (std::vector<long>{57603, 0, 57665}));
    ASSERT_EQ(script.icons.size(), 1u);
    ASSERT_EQ(script.icons[0].images.size(), 2u);
    EXPECT_EQ(script.icons[0].images[1].width, 1);

    const Version& version = script.version;
    ASSERT_TRUE(version.present);
    EXPECT_EQ(version.productVersion[3], 4);
    EXPECT_EQ(version.flagsMask, 0x3F);
    // VOS_NT_WINDOWS32 joins 0x40000 for NT and 0x4 for 32-bit Windows.
    EXPECT_EQ(version.os, 0x40004);
    // The block name "040904b0" holds both numbers in hex: 0409 is the language and 04b0 is 1200,
    // the code page. The Translation value repeats them and has to agree.
    EXPECT_EQ(version.language, 0x0409);
    EXPECT_EQ(version.codePage, 1200);
    // The closing \0 written in the script is not part of the value, so "\0" alone becomes an
    // empty string.
    EXPECT_EQ(version.strings,
              (std::vector<std::pair<std::string, std::string>>{{"CompanyName", ""}, {"FileVersion", "1.0"}}));

    std::string source = EmitModule(script, "x.rc");
    // The 8 is the checked flag, and the empty braces are the entry's missing submenu.
    EXPECT_NE(source.find("{\"E&xit\", static_cast<WORD>(57665), 8u, {}}"), std::string::npos) << source;
    // 9 is virtual key (1) plus control (8), and 83 is 'S', the capital of the script's "s".
    EXPECT_NE(source.find("{9, static_cast<WORD>(83), static_cast<WORD>(57603)}"), std::string::npos) << source;
    EXPECT_NE(source.find("&kVersion,\n    1033,"), std::string::npos) << source;
}

TEST(ResourceScript, ErrorsNameTheirLine)
{
    Files files;
    files.contents["boxes.pix"] = kPixels;
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", "line 2: expected a number"},
        {"\n\nSTRINGTABLE\nBEGIN\n 1 \"open\n", "line 5: unterminated string"},
        {"1 MENUX\n", "line 1: unknown statement '1'"},
        {"\n1 DIALOG 0,0,10,10\nBEGIN\n PUSHBUTTON \"x\", IDC_NOWHERE, 0,0,5,5\nEND\n",
         "line 4: unknown id 'IDC_NOWHERE'"},
        {"STRINGTABLE\nBEGIN\n 7 \"a\"\n 7 \"b\"\nEND\n", "line 4: duplicate string id 7"},
        {"1 DIALOG 0,0,10,10\nBEGIN\nEND\n1 DIALOG 0,0,10,10\nBEGIN\nEND\n", "line 4: duplicate dialog id 1"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n PUSHBUTTON \"x\", 5, 6,0,5,5\nEND\n", "line 3: the control lies outside"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n PUSHBUTTON \"x\", 5, 0,0,5,5\n PUSHBUTTON \"y\", 5, 0,5,5,5\nEND\n",
         "line 4: duplicate control id 5"},
        {"1 ACCELERATORS\nBEGIN\n \"N\", 5, VIRTKEY, CONTROL\n \"n\", 6, CONTROL, VIRTKEY\nEND\n",
         "line 4: duplicate accelerator key"},
        {"1 ACCELERATORS\nBEGIN\n \"NO\", 5, VIRTKEY\nEND\n", "line 3: an accelerator's key is one character"},
        {"1 MENU\nBEGIN\n POPUP \"&F\"\n BEGIN\n  MENUITEM \"x\", ID_NONE\n END\nEND\n",
         "line 5: unknown id 'ID_NONE'"},
        {"5 BITMAP \"boxes.pix\"\n\n5 TOOLBAR 16, 16\nBEGIN\n BUTTON 1\nEND\n", "line 3: the toolbar's 1 buttons"},
        {"1 VERSIONINFO\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"040904b0\"\n  BEGIN\n  END\n END\n"
         " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x407, 1200\n END\nEND\n",
         "line 11: the translation differs"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n WIDGET \"x\", 1, 0,0,1,1\nEND\n", "line 3: unknown control 'WIDGET'"},
        {"1 BITMAP \"missing.pix\"\n", "cannot read missing.pix"},
        {"1 DIALOG 0x, 0, 1, 1\n", "line 1: not a number: 0x"},
    };
    for (const auto& c : cases) {
        try {
            ParseScript(c.script, files.reader());
            // Reached only if the parser accepted the script. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const ScriptError& error) {
            // Only a part of the message is compared, so the parser may add detail after it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << " vs " << c.message;
        }
    }
}

TEST(PixelMap, RejectsMapsThatDoNotMatchTheirSize)
{
    const char* bad[] = {
        "size 2 1\npalette\nR ff0000\npixels\nRRR\n", // row too long
        "size 2 2\npalette\nR ff0000\npixels\nRR\n",  // a row missing
        "size 2 1\npalette\nR ff0000\npixels\nRx\n",  // colour not in the palette
        "size 0 1\n",                                 // no pixels at all
        "palette\nR ff0000\npixels\nRR\n",            // size missing
        "size 1 1\npalette\nR fg0000\npixels\nR\n",   // bad hex
    };
    // Apart from the zero-width one, each map has a single defect, so no other mistake can account
    // for its rejection.
    for (const char* map : bad)
        EXPECT_THROW(ParsePixelMap(map), ScriptError) << map;
}

TEST(Emitter, LiteralsEscapeQuotesAndNonAscii)
{
    EXPECT_EQ(CppLiteral("a\"b\\c"), R"("a\"b\\c")");
    // Octal escapes end after three digits, so a digit that follows in the text can't be drawn
    // into them. Escaping the question mark keeps trigraphs from forming.
    EXPECT_EQ(CppLiteral("\n?"), R"("\012\077")");
    EXPECT_EQ(CppLiteral("\xE2\x98\x90"), R"("\342\230\220")");
}

TEST(Emitter, EmptyTablesBecomeEmptySpans)
{
    Script script;
    script.strings.push_back({0xE000, "Zavex"});
    std::string source = EmitModule(script, "x.rc");
    EXPECT_NE(source.find("{static_cast<WORD>(57344), \"Zavex\"}"), std::string::npos);
    // The order of the arguments is what counts here: the strings are third, the other tables are
    // empty spans, and a script without a version gives nullptr where the fuller script gave
    // &kVersion.
    EXPECT_NE(source.find("    {},\n    {},\n    kStrings,\n    {},\n    {},\n    {},\n    {},\n    nullptr,"),
              std::string::npos)
        << source;
}

} // namespace
