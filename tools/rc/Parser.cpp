#include "tools/rc/Parser.h"

#include <map>
#include <sstream>

#include "tools/rc/Lexer.h"

namespace zx::rc {
namespace {

struct ControlKind {
    const char* className;
    const char* defaultStyle;
    bool hasText;
};

// The platform's defaults for each control statement.
const std::map<std::string, ControlKind>& ControlKinds()
{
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

class Parser {
public:
    Parser(std::vector<Token> tokens, const FileReader& readFile) : m_tokens(std::move(tokens)), m_readFile(readFile) {}

    Script parse()
    {
        while (peek().kind != Token::Kind::End)
            statement();
        return std::move(m_script);
    }

private:
    const Token& peek(std::size_t ahead = 0) const
    {
        std::size_t at = std::min(m_at + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    const Token& next() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw ScriptError("line " + std::to_string(peek().line) + ": " + what);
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

    int number()
    {
        if (peek().kind != Token::Kind::Number)
            fail("expected a number");
        const std::string text = next().text;
        try {
            std::size_t used = 0;
            long value = std::stol(text, &used, 0);
            if (used != text.size())
                throw std::invalid_argument(text);
            return static_cast<int>(value);
        } catch (const std::exception&) {
            fail("not a number: " + text);
        }
    }

    // An id is a number or a name the C++ side knows.
    std::string id()
    {
        if (peek().kind != Token::Kind::Word && peek().kind != Token::Kind::Number)
            fail("expected an id");
        return next().text;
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
            if (negate)
                base = "(" + (base.empty() ? std::string("0") : base) + ") & ~(" + term + ")";
            else
                base = first ? term : base + " | " + term;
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

    void statement()
    {
        if (isWord("#include")) {
            next();
            include(string());
        } else if (isWord("LANGUAGE")) {
            next();
            id();
            skipComma();
            id();
        } else if (isWord("STRINGTABLE")) {
            next();
            stringTable();
        } else if (isWord("DIALOG", 1) || isWord("DIALOGEX", 1)) {
            dialog();
        } else if (isWord("BITMAP", 1)) {
            bitmap();
        } else {
            fail("unknown statement '" + peek().text + "'");
        }
    }

    void include(const std::string& name)
    {
        m_script.includes.push_back(name);
        ReadDefines(m_readFile(name), m_script.defines);
    }

    void stringTable()
    {
        while (!isWord("BEGIN"))
            next(); // memory flags have no meaning here
        next();
        while (!isWord("END")) {
            StringEntry entry;
            entry.id = id();
            skipComma();
            entry.text = string();
            m_script.strings.push_back(std::move(entry));
        }
        next();
    }

    void dialog()
    {
        Dialog dialog;
        dialog.id = id();
        const bool extended = next().text == "DIALOGEX";
        rectangle(dialog.x, dialog.y, dialog.cx, dialog.cy);
        if (extended && peek().kind == Token::Kind::Comma) {
            next();
            id(); // help id
        }
        std::string dialogStyle;
        bool hasCaption = false, hasFont = false;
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
        if (hasCaption && dialogStyle.find("WS_CAPTION") == std::string::npos)
            dialogStyle += " | WS_CAPTION";
        if (hasFont && dialogStyle.find("DS_SETFONT") == std::string::npos)
            dialogStyle += " | DS_SETFONT";
        dialog.style = dialogStyle;
        while (!isWord("END"))
            dialog.items.push_back(control());
        next();
        m_script.dialogs.push_back(std::move(dialog));
    }

    DialogItem control()
    {
        DialogItem item;
        const std::string kind = next().text;
        if (kind == "CONTROL") {
            item.text = string();
            skipComma();
            item.id = id();
            skipComma();
            item.className = string();
            skipComma();
            item.style = style("WS_CHILD | WS_VISIBLE");
            skipComma();
            rectangle(item.x, item.y, item.cx, item.cy);
        } else {
            auto found = ControlKinds().find(kind);
            if (found == ControlKinds().end())
                fail("unknown control '" + kind + "'");
            const ControlKind& control = found->second;
            item.className = control.className;
            if (control.hasText) {
                item.text = string();
                skipComma();
            }
            item.id = id();
            skipComma();
            rectangle(item.x, item.y, item.cx, item.cy);
            item.style = std::string("WS_CHILD | WS_VISIBLE | ") + control.defaultStyle;
            if (peek().kind == Token::Kind::Comma) {
                next();
                item.style = style(item.style);
            }
        }
        if (peek().kind == Token::Kind::Comma) {
            next();
            item.exStyle = style("");
        }
        return item;
    }

    void bitmap()
    {
        const std::string bitmapId = id();
        next(); // BITMAP
        Bitmap bitmap = ParsePixelMap(m_readFile(string()));
        bitmap.id = bitmapId;
        m_script.bitmaps.push_back(std::move(bitmap));
    }

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    const FileReader& m_readFile;
    Script m_script;
};

} // namespace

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
        if (!(words >> directive >> name >> value) || directive != "#define")
            continue;
        try {
            defines[name] = std::stol(value, nullptr, 0);
        } catch (const std::exception&) {
            // a define that is not a number is not an id
        }
    }
}

Bitmap ParsePixelMap(std::string_view text)
{
    Bitmap bitmap;
    std::map<char, unsigned> palette;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        throw ScriptError("pixel map line " + std::to_string(lineNumber) + ": " + what);
    };
    enum class Section { Header, Palette, Pixels } section = Section::Header;
    int row = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (section == Section::Pixels) {
            if (static_cast<int>(word.size()) != bitmap.width || row >= bitmap.height)
                fail("a pixel row must have exactly the width's characters, and height rows");
            for (char c : word) {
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
            std::vector<Token> tokens = Tokenize(line.substr(line.find("glyphs") + 6));
            for (const Token& token : tokens)
                if (token.kind == Token::Kind::String)
                    bitmap.glyphs.push_back(token.text);
        } else if (word == "palette") {
            section = Section::Palette;
        } else if (word == "pixels") {
            if (bitmap.width == 0)
                fail("size must come before the pixels");
            section = Section::Pixels;
        } else if (section == Section::Palette && word.size() == 1) {
            std::string hex;
            if (!(words >> hex) || hex.size() != 6)
                fail("a palette entry is one character and six hex digits");
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                fail("not a hex colour: " + hex);
            palette[word[0]] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        } else {
            fail("unknown line '" + word + "'");
        }
    }
    if (section != Section::Pixels || row != bitmap.height)
        fail("the pixel rows are missing or short");
    if (bitmap.glyphWidth == 0)
        bitmap.glyphWidth = bitmap.width;
    return bitmap;
}

} // namespace zx::rc
