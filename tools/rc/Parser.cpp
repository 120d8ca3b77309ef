/*
 * Reads a resource script into a Script and checks it on the way. ParseScript tokenizes the whole
 * text, then a Parser walks the tokens by recursive descent: statement() picks a reader by
 * resource type, and the reader appends its result to the shared m_script. Included headers feed
 * the table of defines that id() consults, so an include must precede the names it supplies.
 * ParsePixelMap is a separate line-based reader for the text pictures that bitmaps and icons refer
 * to. The first error throws a ScriptError, and no partial result is returned.
 */
#include "tools/rc/Parser.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "tools/rc/Lexer.h"
#include "tools/rc/PlatformNames.h"

namespace zx::rc {
namespace {

// What a short control statement leaves unsaid. The style is expression text that gets joined to
// other terms, and hasText tells whether a quoted text comes before the id.
struct ControlKind {
    const char* className;
    const char* defaultStyle;
    bool hasText;
};

// The platform's defaults for each control statement.
const std::map<std::string, ControlKind>& ControlKinds()
{
    // Built once on first use; control() keeps a reference into it, which is fine because the map
    // is constant.
    static const std::map<std::string, ControlKind> kinds{
        {"DEFPUSHBUTTON", {"BUTTON", "BS_DEFPUSHBUTTON | WS_TABSTOP", true}},
        {"PUSHBUTTON", {"BUTTON", "BS_PUSHBUTTON | WS_TABSTOP", true}},
        {"GROUPBOX", {"BUTTON", "BS_GROUPBOX", true}},
        {"LTEXT", {"STATIC", "SS_LEFT | WS_GROUP", true}},
        {"RTEXT", {"STATIC", "SS_RIGHT | WS_GROUP", true}},
        {"CTEXT", {"STATIC", "SS_CENTER | WS_GROUP", true}},
        {"ICON", {"STATIC", "SS_ICON", true}},
        {"EDITTEXT", {"EDIT", "ES_LEFT | WS_BORDER | WS_TABSTOP", false}},
    };
    return kinds;
}

// A single cursor, m_at, moves forward through the tokens. Readers look with peek() and consume
// with next(), and each one leaves the cursor just behind its own statement.
class Parser {
public:
    // The reader is held by reference, so it must outlive the parser; ParseScript uses the parser
    // up within one call.
    Parser(std::vector<Token> tokens, const FileReader& readFile) : m_tokens(std::move(tokens)), m_readFile(readFile) {}

    Script parse()
    {
        while (peek().kind != Token::Kind::End)
            statement();
        // Waits until every statement is read, since a toolbar's bitmap may come after the toolbar
        // in the script.
        checkToolbarBitmaps();
        // Moves the result out, so parse() is good for one call per parser.
        return std::move(m_script);
    }

private:
    const Token& peek(std::size_t ahead = 0) const
    {
        // Looking past the end gives the last token, which is End. This needs a list that is not
        // empty, and Tokenize adds End to every list.
        std::size_t at = std::min(m_at + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    // Returns the current token and steps on, but stays on End however often it is called. The
    // reference remains valid afterwards because the token list does not change.
    const Token& next() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }

    // Reports the line of the token under the cursor, so call it before consuming the offending
    // token; failAt() serves where the line was saved earlier.
    [[noreturn]] void fail(const std::string& what) const { failAt(peek().line, what); }
    [[noreturn]] static void failAt(int line, const std::string& what)
    {
        throw ScriptError("line " + std::to_string(line) + ": " + what);
    }

    bool isWord(const char* word, std::size_t ahead = 0) const
    {
        return peek(ahead).kind == Token::Kind::Word && peek(ahead).text == word;
    }

    void expectWord(const char* word)
    {
        if (!isWord(word))
            fail(std::string("expected ") + word);
        next();
    }

    // Commas between fields are optional, so "10, 20" and "10 20" read alike. Where a comma
    // announces an optional field, the callers test for it themselves instead.
    void skipComma()
    {
        if (peek().kind == Token::Kind::Comma)
            next();
    }

    std::string string()
    {
        if (peek().kind != Token::Kind::String)
            fail("expected a quoted text");
        return next().text;
    }

    // Numbers may carry the script's long suffix: 0x3fL.
    long literal(const std::string& text)
    {
        std::string digits = text;
        if (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l'))
            digits.pop_back();
        try {
            std::size_t used = 0;
            // Base 0 lets the prefix choose: 0x3f is 63, 010 is octal 8 and 10 is ten.
            long value = std::stol(digits, &used, 0);
            // stol stops quietly at the first character it cannot use, so 12ab would pass as 12.
            // The throw lands in the handler below and gives the same message as an overflow or a
            // lone minus sign.
            if (used != digits.size())
                throw std::invalid_argument(text);
            return value;
        } catch (const std::exception&) {
            fail("not a number: " + text);
        }
    }

    int number()
    {
        if (peek().kind != Token::Kind::Number)
            fail("expected a number");
        return static_cast<int>(literal(next().text));
    }

    // An id is a number, a name from an included header or a platform name.
    long id()
    {
        if (peek().kind == Token::Kind::Number)
            return literal(next().text);
        if (peek().kind != Token::Kind::Word)
            fail("expected an id");
        const std::string& name = peek().text;
        // Defines from headers are tried first, so a script's own name wins over a platform name
        // that is spelled the same. The token is consumed only once the name is found, which keeps
        // the failure below on its line.
        if (auto found = m_script.defines.find(name); found != m_script.defines.end()) {
            next();
            return found->second;
        }
        if (auto found = PlatformNames().find(name); found != PlatformNames().end()) {
            next();
            return found->second;
        }
        fail("unknown id '" + name + "'");
    }

    // Style terms joined by '|', each a name or number, "NOT x" clearing x.
    std::string style(std::string base)
    {
        bool first = base.empty();
        for (;;) {
            bool negate = false;
            if (isWord("NOT")) {
                next();
                negate = true;
            }
            if (peek().kind != Token::Kind::Word && peek().kind != Token::Kind::Number)
                fail("expected a style");
            const std::string term = next().text;
            // With base "WS_CHILD | WS_VISIBLE", the term NOT WS_VISIBLE gives "(WS_CHILD |
            // WS_VISIBLE) & ~(WS_VISIBLE)". The parentheses make the mask cover all earlier terms.
            // Terms joined later need none, as & binds tighter than | in C++.
            if (negate)
                base = "(" + (base.empty() ? std::string("0") : base) + ") & ~(" + term + ")";
            else
                base = first ? term : base + " | " + term;
            // Cleared after a negated term as well, so the next term is added to the mask
            // expression and does not replace it.
            first = false;
            if (peek().kind != Token::Kind::Bar)
                return base;
            next();
        }
    }

    void rectangle(int& x, int& y, int& cx, int& cy)
    {
        x = number();
        skipComma();
        y = number();
        skipComma();
        cx = number();
        skipComma();
        cy = number();
    }

    // Load and memory options after a resource's type mean nothing here.
    void skipMemoryOptions()
    {
        static const std::set<std::string> options{"DISCARDABLE", "PRELOAD", "LOADONCALL", "MOVEABLE",
                                                   "FIXED",       "PURE",    "IMPURE"};
        while (peek().kind == Token::Kind::Word && options.contains(peek().text))
            next();
    }

    // Include, LANGUAGE and STRINGTABLE start with their keyword; the other statements have the
    // form "id TYPE ...", so their type is the second token.
    void statement()
    {
        if (isWord("#include")) {
            next();
            include(string());
            return;
        }
        if (isWord("LANGUAGE")) {
            next();
            long primary = id();
            skipComma();
            long sub = id();
            // The sublanguage sits above the ten bits of the primary language: LANGUAGE 9, 1 gives
            // (1 << 10) | 9 = 1033, or 0x409.
            m_script.language = (sub << 10) | primary;
            return;
        }
        if (isWord("STRINGTABLE")) {
            next();
            stringTable();
            return;
        }
        using Reader = void (Parser::*)(long, int);
        // The readers share one signature so that a single table can dispatch to them.
        static const std::map<std::string, Reader> kinds{
            {"DIALOG", &Parser::dialog},   {"DIALOGEX", &Parser::dialog},     {"BITMAP", &Parser::bitmap},
            {"ICON", &Parser::icon},       {"MENU", &Parser::menu},           {"ACCELERATORS", &Parser::accelerators},
            {"TOOLBAR", &Parser::toolbar}, {"VERSIONINFO", &Parser::version},
        };
        // The type is checked before the id is resolved, so a misspelt statement is reported as
        // such and not as an unknown id.
        auto kind = peek(1).kind == Token::Kind::Word ? kinds.find(peek(1).text) : kinds.end();
        if (kind == kinds.end())
            fail("unknown statement '" + peek().text + "'");
        // Saved before id() moves the cursor, so that later errors point at the start of the
        // statement.
        const int line = peek().line;
        const long resourceId = id();
        // dialog() reads this to tell DIALOGEX from DIALOG, so it has to be set before the reader
        // runs.
        m_type = next().text;
        skipMemoryOptions();
        (this->*kind->second)(resourceId, line);
    }

    // Two resources of one type may not share an id.
    void claim(const std::string& type, long resourceId, int line)
    {
        // insert() reports false when the id is already there. The type is part of the key, so
        // dialog 100 and menu 100 can coexist.
        if (!m_claimed[type].insert(resourceId).second)
            failAt(line, "duplicate " + type + " id " + std::to_string(resourceId));
    }

    // Defines pile up over all includes, and a later header replaces the value of a name it
    // repeats.
    void include(const std::string& name) { ReadDefines(m_readFile(name), m_script.defines); }

    void stringTable()
    {
        skipMemoryOptions();
        expectWord("BEGIN");
        while (!isWord("END")) {
            // END never comes in an unfinished block, and the cursor stays on the End token, so
            // the loop has to check for it.
            if (peek().kind == Token::Kind::End)
                fail("expected END");
            StringEntry entry;
            entry.line = peek().line;
            entry.id = id();
            skipComma();
            entry.text = string();
            // All string tables claim under one type, so an id may not recur in a second table
            // either.
            claim("string", entry.id, entry.line);
            m_script.strings.push_back(std::move(entry));
        }
        next();
    }

    // Reads the rectangle, then attributes in any order up to BEGIN, then the controls. The style
    // is settled after the attributes, because CAPTION and FONT add to it wherever they stand.
    void dialog(long dialogId, int line)
    {
        Dialog dialog;
        dialog.id = dialogId;
        dialog.line = line;
        claim("dialog", dialogId, line);
        const bool extended = m_type == "DIALOGEX";
        rectangle(dialog.x, dialog.y, dialog.cx, dialog.cy);
        if (extended && peek().kind == Token::Kind::Comma) {
            next();
            // Read to move past it; the value is not kept.
            id(); // help id
        }
        std::string dialogStyle;
        bool hasCaption = false, hasFont = false;
        // Needs no test for the end of the tokens: End is no known attribute, so it reaches the
        // failure below.
        while (!isWord("BEGIN")) {
            if (isWord("STYLE")) {
                next();
                dialogStyle = style("");
            } else if (isWord("EXSTYLE")) {
                next();
                dialog.exStyle = style("");
            } else if (isWord("CAPTION")) {
                next();
                dialog.caption = string();
                hasCaption = true;
            } else if (isWord("FONT")) {
                next();
                dialog.pointSize = number();
                skipComma();
                dialog.fontName = string();
                // The optional values after the font name are consumed and dropped, however many
                // there are.
                while (peek().kind == Token::Kind::Comma) { // weight, italic, charset
                    next();
                    number();
                }
                hasFont = true;
            } else {
                fail("unknown dialog attribute '" + peek().text + "'");
            }
        }
        next();
        if (dialogStyle.empty())
            dialogStyle = "WS_POPUP | WS_BORDER | WS_SYSMENU";
        // STYLE WS_POPUP together with a CAPTION line becomes "WS_POPUP | WS_CAPTION". The search
        // avoids naming the flag twice when the script already gives it.
        if (hasCaption && dialogStyle.find("WS_CAPTION") == std::string::npos)
            dialogStyle += " | WS_CAPTION";
        // The platform reads the font fields of a dialog template only when this style is set.
        if (hasFont && dialogStyle.find("DS_SETFONT") == std::string::npos)
            dialogStyle += " | DS_SETFONT";
        dialog.style = dialogStyle;
        // Control ids need to be unique within their own dialog only, so the set starts empty for
        // each one.
        std::set<long> controlIds;
        while (!isWord("END")) {
            if (peek().kind == Token::Kind::End)
                fail("expected END");
            DialogItem item = control();
            // Touching the edge is allowed. In a dialog 200 wide, x 150 with width 50 passes,
            // while width 60 reaches 210 and fails.
            if (item.x < 0 || item.y < 0 || item.cx < 0 || item.cy < 0 || item.x + item.cx > dialog.cx ||
                item.y + item.cy > dialog.cy)
                failAt(item.line, "the control lies outside its dialog of " + std::to_string(dialog.cx) + " x " +
                                      std::to_string(dialog.cy) + " units");
            // The id -1 may repeat, for controls that need no id of their own.
            if (item.id != -1 && !controlIds.insert(item.id).second)
                failAt(item.line, "duplicate control id " + std::to_string(item.id));
            dialog.items.push_back(std::move(item));
        }
        next();
        m_script.dialogs.push_back(std::move(dialog));
    }

    // Reads one control in either of two layouts. CONTROL has text, id, class, style and
    // rectangle; the short forms have an optional text, id, rectangle and an optional style. Both
    // may end with an extended style.
    DialogItem control()
    {
        DialogItem item;
        item.line = peek().line;
        const std::string kind = next().text;
        if (kind == "CONTROL") {
            item.text = string();
            skipComma();
            item.id = id();
            skipComma();
            item.className = string();
            skipComma();
            // The base makes each control a visible child without the script saying so; NOT
            // WS_VISIBLE can still take that away.
            item.style = style("WS_CHILD | WS_VISIBLE");
            skipComma();
            rectangle(item.x, item.y, item.cx, item.cy);
        } else {
            auto found = ControlKinds().find(kind);
            if (found == ControlKinds().end())
                failAt(item.line, "unknown control '" + kind + "'");
            const ControlKind& control = found->second;
            item.className = control.className;
            if (kind == "ICON" && peek().kind != Token::Kind::String) {
                // Icon 101 becomes the text "#101", the platform's way of writing a numeric
                // resource id as a string.
                item.text = "#" + std::to_string(id()); // the icon by number
                skipComma();
            } else if (control.hasText) {
                item.text = string();
                skipComma();
            }
            item.id = id();
            skipComma();
            rectangle(item.x, item.y, item.cx, item.cy);
            // The defaults go in first and the script's style is applied on top, so a script can
            // drop one of them, for instance with NOT WS_TABSTOP.
            item.style = std::string("WS_CHILD | WS_VISIBLE | ") + control.defaultStyle;
            if (peek().kind == Token::Kind::Comma) {
                next();
                item.style = style(item.style);
            }
        }
        // For a short form this is the second comma after the rectangle, since the first one
        // introduced the style. For CONTROL it is the first.
        if (peek().kind == Token::Kind::Comma) {
            next();
            item.exStyle = style("");
        }
        return item;
    }

    void bitmap(long bitmapId, int line)
    {
        claim("bitmap", bitmapId, line);
        Bitmap bitmap = ParsePixelMap(m_readFile(string()));
        // The pixel map knows neither its id nor its place in the script, so both are filled in
        // here.
        bitmap.id = bitmapId;
        bitmap.line = line;
        m_script.bitmaps.push_back(std::move(bitmap));
    }

    // An icon's file holds its images one after another, each a pixel map
    // of its own, separated by a line "---".
    void icon(long iconId, int line)
    {
        claim("icon", iconId, line);
        Icon icon;
        icon.id = iconId;
        icon.line = line;
        const std::string text = m_readFile(string());
        std::size_t start = 0;
        for (;;) {
            std::size_t cut = text.find("\n---\n", start);
            // The piece keeps the newline that ends its last row, hence the + 1. Each piece is
            // parsed afresh with its own size and palette, so line numbers in errors count from
            // the start of that image.
            Bitmap image =
                ParsePixelMap(std::string_view(text).substr(start, cut == std::string::npos ? cut : cut - start + 1));
            image.id = iconId;
            icon.images.push_back(std::move(image));
            if (cut == std::string::npos)
                break;
            // Five characters make up the separator: a newline, three dashes and another newline.
            start = cut + 5;
        }
        m_script.icons.push_back(std::move(icon));
    }

    // Collects option words and skips commas between them. The first token that is neither ends
    // the list unconsumed, such as the next MENUITEM or END; with no options the result is 0.
    unsigned menuOptions()
    {
        static const std::map<std::string, unsigned> options{
            {"GRAYED", kMenuGrayed},         {"INACTIVE", kMenuInactive}, {"CHECKED", kMenuChecked},
            {"MENUBARBREAK", kMenuBarBreak}, {"MENUBREAK", kMenuBreak},   {"HELP", kMenuHelp},
        };
        unsigned flags = 0;
        for (;;) {
            if (peek().kind == Token::Kind::Comma) {
                next();
                continue;
            }
            auto found = peek().kind == Token::Kind::Word ? options.find(peek().text) : options.end();
            if (found == options.end())
                return flags;
            flags |= found->second;
            next();
        }
    }

    // Calls itself for each POPUP, so submenus nest to whatever depth the script has. The block
    // includes its BEGIN and END.
    std::vector<MenuEntry> menuBlock()
    {
        expectWord("BEGIN");
        std::vector<MenuEntry> entries;
        while (!isWord("END")) {
            MenuEntry entry;
            entry.line = peek().line;
            if (isWord("POPUP")) {
                next();
                entry.text = string();
                // The popup flag comes from the statement itself, not from an option word, and
                // marks the entry whose items hold a submenu.
                entry.flags = menuOptions() | kMenuPopup;
                entry.items = menuBlock();
            } else if (isWord("MENUITEM")) {
                next();
                if (isWord("SEPARATOR")) {
                    next();
                    entry.flags = kMenuSeparator;
                } else {
                    entry.text = string();
                    skipComma();
                    entry.id = id();
                    entry.flags = menuOptions();
                }
            } else {
                // An unfinished menu also ends here, because the End token matches none of the
                // words.
                fail("expected POPUP, MENUITEM or END");
            }
            entries.push_back(std::move(entry));
        }
        next();
        return entries;
    }

    void menu(long menuId, int line)
    {
        claim("menu", menuId, line);
        Menu menu;
        menu.id = menuId;
        menu.line = line;
        menu.items = menuBlock();
        m_script.menus.push_back(std::move(menu));
    }

    void accelerators(long tableId, int line)
    {
        claim("accelerator table", tableId, line);
        AcceleratorTable table;
        table.id = tableId;
        table.line = line;
        expectWord("BEGIN");
        std::set<std::pair<long, unsigned>> seen;
        while (!isWord("END")) {
            if (peek().kind == Token::Kind::End)
                fail("expected END");
            Accelerator entry;
            entry.line = peek().line;
            std::string keyText;
            // A quoted key cannot be turned into a code yet: its meaning depends on VIRTKEY, which
            // comes later in the line. It is kept as text until the options are read.
            const bool keyIsText = peek().kind == Token::Kind::String;
            if (keyIsText)
                keyText = string();
            else
                entry.key = id();
            skipComma();
            entry.command = id();
            // ASCII adds no bit, as it is simply the absence of VIRTKEY.
            static const std::map<std::string, unsigned> options{
                {"VIRTKEY", kAccelVirtKey}, {"ASCII", 0},       {"NOINVERT", kAccelNoInvert}, {"SHIFT", kAccelShift},
                {"CONTROL", kAccelControl}, {"ALT", kAccelAlt},
            };
            while (peek().kind == Token::Kind::Comma) {
                next();
                auto found = peek().kind == Token::Kind::Word ? options.find(peek().text) : options.end();
                if (found == options.end())
                    fail("unknown accelerator option '" + peek().text + "'");
                entry.flags |= found->second;
                next();
            }
            if (keyIsText) {
                // "^C" without VIRTKEY is a control character: 'C' is 67 and '@' is 64, so the key
                // is 3. Upper-casing gives "^c" the same code.
                if (keyText.size() == 2 && keyText[0] == '^' && !(entry.flags & kAccelVirtKey))
                    entry.key = std::toupper(static_cast<unsigned char>(keyText[1])) - '@';
                else if (keyText.size() == 1)
                    entry.key = (entry.flags & kAccelVirtKey) ? std::toupper(static_cast<unsigned char>(keyText[0]))
                                                              : static_cast<unsigned char>(keyText[0]);
                else
                    failAt(entry.line, "an accelerator's key is one character");
            }
            // NOINVERT is left out of the comparison, so entries differing in nothing else clash.
            // The same key with and without SHIFT counts as two keys.
            if (!seen.insert({entry.key, entry.flags & ~kAccelNoInvert}).second)
                failAt(entry.line, "duplicate accelerator key");
            table.entries.push_back(entry);
        }
        next();
        m_script.accelerators.push_back(std::move(table));
    }

    void toolbar(long toolbarId, int line)
    {
        claim("toolbar", toolbarId, line);
        Toolbar toolbar;
        toolbar.id = toolbarId;
        toolbar.line = line;
        toolbar.buttonWidth = number();
        skipComma();
        toolbar.buttonHeight = number();
        expectWord("BEGIN");
        while (!isWord("END")) {
            if (isWord("SEPARATOR")) {
                next();
                // Zero stands for a separator in the item list; checkToolbarBitmaps() relies on
                // this when it counts buttons.
                toolbar.items.push_back(0);
            } else if (isWord("BUTTON")) {
                next();
                toolbar.items.push_back(id());
            } else {
                fail("expected BUTTON, SEPARATOR or END");
            }
        }
        next();
        m_script.toolbars.push_back(std::move(toolbar));
    }

    // A toolbar's bitmap of the same id holds one image per button.
    void checkToolbarBitmaps() const
    {
        for (const Toolbar& toolbar : m_script.toolbars) {
            // Separators take no room in the picture. Five buttons of 16 x 15 need a bitmap of 80
            // x 15, however many separators lie between them.
            long buttons = std::count_if(toolbar.items.begin(), toolbar.items.end(), [](long c) { return c != 0; });
            // A toolbar without a bitmap of its id passes unchecked.
            for (const Bitmap& bitmap : m_script.bitmaps)
                if (bitmap.id == toolbar.id &&
                    (bitmap.width != buttons * toolbar.buttonWidth || bitmap.height != toolbar.buttonHeight))
                    failAt(toolbar.line, "the toolbar's " + std::to_string(buttons) + " buttons of " +
                                             std::to_string(toolbar.buttonWidth) + " x " +
                                             std::to_string(toolbar.buttonHeight) + " need a bitmap of that size");
        }
    }

    // Reads four numbers, no fewer; the array reference fixes the length at compile time.
    void versionNumbers(long (&parts)[4])
    {
        for (int i = 0; i < 4; ++i) {
            if (i)
                skipComma();
            parts[i] = number();
        }
    }

    void version(long, int line)
    {
        // There is one version block per script, whatever its id, so a flag does the work that
        // claim() does for other types.
        if (m_script.version.present)
            failAt(line, "duplicate version block");
        Version& v = m_script.version;
        v.present = true;
        // Maps each keyword to the member it fills. It holds pointers into this script's version,
        // so unlike the other tables it cannot be static.
        std::map<std::string, long*> fields{{"FILEFLAGSMASK", &v.flagsMask},
                                            {"FILEFLAGS", &v.flags},
                                            {"FILEOS", &v.os},
                                            {"FILETYPE", &v.type},
                                            {"FILESUBTYPE", &v.subtype}};
        while (!isWord("BEGIN")) {
            if (isWord("FILEVERSION")) {
                next();
                versionNumbers(v.fileVersion);
            } else if (isWord("PRODUCTVERSION")) {
                next();
                // The kind is tested along with the name, since a quoted string could have the
                // same text as a field.
                versionNumbers(v.productVersion);
            } else if (auto field = fields.find(peek().text);
                       peek().kind == Token::Kind::Word && field != fields.end()) {
                next();
                *field->second = id();
            } else {
                fail("unknown version field '" + peek().text + "'");
            }
        }
        // The loop above stops at BEGIN without consuming it, because versionBlock() expects to
        // read it.
        versionBlock("");
    }

    // BLOCK "StringFileInfo" { BLOCK "040904b0" { VALUE "Key", "text" } }
    // and BLOCK "VarFileInfo" { VALUE "Translation", 0x409, 1200 }.
    void versionBlock(const std::string& name)
    {
        expectWord("BEGIN");
        Version& v = m_script.version;
        while (!isWord("END")) {
            if (isWord("BLOCK")) {
                next();
                const int line = peek().line;
                std::string inner = string();
                if (name == "StringFileInfo") {
                    // Exactly eight hex digits, which also guarantees that both conversions below
                    // succeed.
                    if (inner.size() != 8 || inner.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                        failAt(line, "a string block is named by language and code page in hex: 040904b0");
                    // "040904b0" splits into 0409, language 0x409, and 04b0, code page 1200.
                    v.language = std::stol(inner.substr(0, 4), nullptr, 16);
                    v.codePage = std::stol(inner.substr(4), nullptr, 16);
                }
                versionBlock(inner);
            } else if (isWord("VALUE")) {
                next();
                const int line = peek().line;
                std::string key = string();
                skipComma();
                if (name == "VarFileInfo") {
                    long language = id();
                    skipComma();
                    long codePage = id();
                    // Compares with what the string block stored, so that block has to come first
                    // in the script. The translation itself is checked and not stored again.
                    if (key == "Translation" && (language != v.language || codePage != v.codePage))
                        failAt(line, "the translation differs from the string block's language and code page");
                } else {
                    std::string text = string();
                    // Scripts may end a value with an explicit \0, which the lexer turns into a
                    // real NUL; trailing ones are cut so that they do not become part of the text.
                    while (!text.empty() && text.back() == '\0')
                        text.pop_back();
                    v.strings.emplace_back(std::move(key), std::move(text));
                }
            } else {
                fail("expected BLOCK, VALUE or END");
            }
        }
        next();
    }

    // Neither changed nor reordered after construction, which the references handed out by peek()
    // and next() depend on.
    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    const FileReader& m_readFile;
    Script m_script;
    std::string m_type;
    // Ids already used, grouped by resource type; see claim().
    std::map<std::string, std::set<long>> m_claimed;
};

} // namespace

// The whole text is tokenized first, so a lexical error near its end is reported before any
// included file is read.
Script ParseScript(std::string_view text, const FileReader& readFile)
{
    return Parser(Tokenize(text), readFile).parse();
}

void ReadDefines(std::string_view header, std::map<std::string, long>& defines)
{
    std::istringstream lines{std::string(header)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string directive, name, value;
        // Wants at least three words, so a guard such as "#define RESOURCE_H" is passed over, as
        // are all other lines.
        if (!(words >> directive >> name >> value) || directive != "#define")
            continue;
        try {
            // The right side is evaluated before the map is touched, so a value that throws leaves
            // no entry with 0 behind. "#define IDD_MAIN 0x65" stores 101.
            defines[name] = std::stol(value, nullptr, 0);
        } catch (const std::exception&) {
            // a define that is not a number is not an id
        }
    }
}

// Reads a picture drawn as text: header lines, a palette that gives a character to each colour,
// then one line of characters per pixel row. The sections only move forward, and the result has
// exactly width times height pixels, stored row by row in the order written.
Bitmap ParsePixelMap(std::string_view text)
{
    Bitmap bitmap;
    std::map<char, unsigned> palette;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    // Captures by reference, so the message has the line number current at the time of the
    // failure.
    auto fail = [&](const std::string& what) {
        throw ScriptError("pixel map line " + std::to_string(lineNumber) + ": " + what);
    };
    enum class Section { Header, Palette, Pixels } section = Section::Header;
    int row = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Applies in every section, so a pixel row or palette entry cannot begin with '#'.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (section == Section::Pixels) {
            // Checked before any pixel is stored, so neither a long row nor an extra one can make
            // the pixel list outgrow the size.
            if (static_cast<int>(word.size()) != bitmap.width || row >= bitmap.height)
                fail("a pixel row must have exactly the width's characters, and height rows");
            for (char c : word) {
                // With an entry "a ff8000" in the palette, each 'a' in a row adds the value
                // 0xff8000.
                auto colour = palette.find(c);
                if (colour == palette.end())
                    fail(std::string("colour '") + c + "' is not in the palette");
                bitmap.pixels.push_back(colour->second);
            }
            ++row;
        } else if (word == "size") {
            if (!(words >> bitmap.width >> bitmap.height) || bitmap.width <= 0 || bitmap.height <= 0 ||
                bitmap.width > 4096 || bitmap.height > 4096)
                fail("size needs a width and a height from 1 to 4096");
        } else if (word == "colours") {
            if (!(words >> bitmap.colours))
                fail("colours needs a number");
        } else if (word == "glyph-width") {
            if (!(words >> bitmap.glyphWidth) || bitmap.glyphWidth <= 0)
                fail("glyph-width needs a positive number");
        } else if (word == "glyphs") {
            // The script's lexer splits the rest of the line, so glyph strings follow the same
            // quoting and escape rules. Tokens that are not strings, such as commas, are ignored,
            // and several glyphs lines add up.
            std::vector<Token> tokens = Tokenize(line.substr(line.find("glyphs") + 6));
            for (const Token& token : tokens)
                if (token.kind == Token::Kind::String)
                    bitmap.glyphs.push_back(token.text);
        } else if (word == "palette") {
            section = Section::Palette;
        } else if (word == "pixels") {
            // A size line accepts nothing below 1, so a width of zero means that none was read.
            if (bitmap.width == 0)
                fail("size must come before the pixels");
            section = Section::Pixels;
        } else if (section == Section::Palette && word.size() == 1) {
            std::string hex;
            if (!(words >> hex) || hex.size() != 6)
                fail("a palette entry is one character and six hex digits");
            // Checked first because stoul would accept a sign or stop at a bad character without
            // complaint.
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                fail("not a hex colour: " + hex);
            palette[word[0]] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        } else {
            fail("unknown line '" + word + "'");
        }
    }
    // Extra rows were refused in the loop, so a mismatch here means too few, or no pixels section.
    if (section != Section::Pixels || row != bitmap.height)
        fail("the pixel rows are missing or short");
    // Without a glyph width the whole picture counts as one cell.
    if (bitmap.glyphWidth == 0)
        bitmap.glyphWidth = bitmap.width;
    return bitmap;
}

} // namespace zx::rc
