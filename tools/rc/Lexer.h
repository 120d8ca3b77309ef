#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zx::rc {

struct Token {
    enum class Kind { Word, Number, String, Comma, Bar, End } kind;
    std::string text; // a string token's text is unescaped
    int line;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits script text into tokens; comments (// and /* */) and preprocessor
// lines are dropped, except #include, which comes back as a Word "#include"
// followed by its String.
std::vector<Token> Tokenize(std::string_view text);

} // namespace zx::rc
