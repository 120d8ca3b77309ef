/*
 * Splits text in two nested loops: the outer one takes each stretch between line ends, the inner
 * one cuts pieces off its front until the rest measures no wider than the width.
 */
#include "platform/user32/TextWrap.h"

#include "platform/kernel32/Utf8.h"

namespace zx::user32 {
namespace {

// The bytes of the leading characters of `line` that fit the width; at
// least one character, and never part of one.
std::size_t FittingPrefix(std::string_view line, int width, const std::function<int(std::string_view)>& measure)
{
    // The first character is taken unmeasured, so even a width of 0 leaves something to cut and
    // WrapText's loop moves on.
    std::size_t fit = kernel32::NextCharacter(line, 0);
    for (std::size_t next; fit < line.size(); fit = next) {
        next = kernel32::NextCharacter(line, fit);
        if (measure(line.substr(0, next)) > width)
            break;
    }
    return fit;
}

} // namespace

std::vector<std::string> WrapText(std::string_view text, int width, const std::function<int(std::string_view)>& measure)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        while (!line.empty() && measure(line) > width) {
            std::size_t fit = FittingPrefix(line, width, measure);
            // One byte past the fit is searched too, so a blank just after it counts: at width 5
            // with one pixel a character, "abcde fg" breaks into "abcde" and "fg".
            std::size_t cut = line.substr(0, fit + 1).rfind(' ');
            if (cut == std::string_view::npos || cut == 0)
                cut = fit;
            lines.emplace_back(line.substr(0, cut));
            line.remove_prefix(cut);
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
        }
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // The first line stays even when empty, so an empty text gives one empty line.
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace zx::user32
