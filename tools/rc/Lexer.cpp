/*
 * Turns script text into a flat token list in one pass from left to right. Tokenize keeps the
 * position, the current line and whether a token has been seen on that line, and hands quoted
 * strings to ReadString, which moves the same position past the closing quote. Tokens carry their
 * line so that later errors can name it. Unterminated strings or comments, unknown escapes and
 * stray characters throw a ScriptError; otherwise the list closes with an End token.
 */
#include "tools/rc/Lexer.h"

#include <cctype>

namespace zx::rc {
namespace {

[[noreturn]] void Fail(int line, const std::string& what)
{
    throw ScriptError("line " + std::to_string(line) + ": " + what);
}

// Script strings escape as C does; a doubled quote is a quote.
std::string ReadString(std::string_view text, std::size_t& at, int& line)
{
    std::string value;
    // The position passed in is that of the opening quote, which is stepped over here.
    ++at;
    for (;;) {
        // A string may not run over a line end, so no line counting is needed in this function.
        if (at >= text.size() || text[at] == '\n')
            Fail(line, "unterminated string");
        char c = text[at++];
        if (c == '"') {
            // The text "a""b" yields a"b: the second quote of the pair is consumed too, so it
            // cannot end the string.
            if (at < text.size() && text[at] == '"') {
                value += '"';
                ++at;
                continue;
            }
            return value;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        if (at >= text.size())
            Fail(line, "unterminated string");
        switch (char e = text[at++]) {
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case '0':
            value += '\0';
            break;
        case '\\':
            value += '\\';
            break;
        case '"':
            value += '"';
            break;
        default:
            Fail(line, std::string("unknown escape \\") + e);
        }
    }
}

} // namespace

std::vector<Token> Tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    int line = 1;
    // Blanks and comments leave this set, so an indented directive still counts as one.
    bool lineStart = true;
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++at;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
            continue;
        }
        if (text.substr(at, 2) == "//") {
            // Stops in front of the newline so that the newline branch counts the line.
            while (at < text.size() && text[at] != '\n')
                ++at;
            continue;
        }
        if (text.substr(at, 2) == "/*") {
            std::size_t end = text.find("*/", at + 2);
            if (end == std::string_view::npos)
                Fail(line, "unterminated comment");
            // Newlines inside the comment are counted here because the jump past it skips the
            // newline branch.
            for (std::size_t i = at; i < end; ++i)
                line += text[i] == '\n';
            at = end + 2;
            continue;
        }
        if (c == '#' && lineStart) {
            std::size_t end = text.find('\n', at);
            std::string_view directive = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
            if (directive.starts_with("#include")) {
                std::size_t quote = directive.find('"');
                // First and last quote on the line are the same position when there is only one.
                // The name between them is taken raw, without escapes.
                std::size_t close = directive.rfind('"');
                if (quote == std::string_view::npos || close == quote)
                    Fail(line, "#include needs a quoted file name");
                tokens.push_back({Token::Kind::Word, "#include", line});
                tokens.push_back(
                    {Token::Kind::String, std::string(directive.substr(quote + 1, close - quote - 1)), line});
            }
            at += directive.size();
            continue;
        }
        lineStart = false;
        if (c == '"') {
            tokens.push_back({Token::Kind::String, ReadString(text, at, line), line});
        } else if (c == ',') {
            tokens.push_back({Token::Kind::Comma, ",", line});
            ++at;
        } else if (c == '|') {
            tokens.push_back({Token::Kind::Bar, "|", line});
            ++at;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            // Takes letters as well, so 0x3fL stays one token; whether it is a valid number is
            // decided by the parser.
            std::size_t start = at++;
            while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])))
                ++at;
            tokens.push_back({Token::Kind::Number, std::string(text.substr(start, at - start)), line});
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = at;
            while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
                ++at;
            tokens.push_back({Token::Kind::Word, std::string(text.substr(start, at - start)), line});
        } else if (c == '{' || c == '}') {
            // Braces become the words BEGIN and END, so the parser needs to know one spelling of a
            // block only.
            tokens.push_back({Token::Kind::Word, c == '{' ? "BEGIN" : "END", line});
            ++at;
        } else {
            Fail(line, std::string("unexpected character '") + c + "'");
        }
    }
    // The parser's lookahead rests on this last token, which is present even for empty text.
    tokens.push_back({Token::Kind::End, "", line});
    return tokens;
}

} // namespace zx::rc
