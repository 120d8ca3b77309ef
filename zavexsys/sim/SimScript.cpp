/*
 * Turns script text into a list of steps, or into one error message with its line number.
 * ParseScript cuts the text into lines, drops comments and passes each non-blank line's words to
 * ParseLine, which appends a step or ends the script. Parsing stops at the first error. The rule
 * about repeating scripts is tested last, because it depends on the whole script.
 */
#include "zavexsys/sim/SimScript.h"

#include <charconv>
#include <sstream>

namespace zavexsys::sim {
namespace {

// Both limits are also spelled out in ParseLine's error texts; change them together.
constexpr std::uint32_t kMaxCount = 100000;
constexpr std::uint32_t kMaxSleepMs = 60000;

bool ParseNumber(std::string_view text, std::uint32_t& value)
{
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be digits: "12x" stops early and fails, and a value beyond 32 bits
    // reports an error.
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Words(std::string_view line)
{
    // The words are views into the line, so the script text must outlive them. A carriage return
    // counts as space, which lets files with Windows line ends parse.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Empty when the line is sound.
std::string ParseLine(const std::vector<std::string_view>& words, Script& script, bool& ended)
{
    // Needs at least one word; ParseScript skips blank lines before calling. Blank and comment
    // lines may therefore still follow "end".
    if (ended)
        return "nothing may follow \"end\"";
    const std::string_view verb = words[0];
    if (verb == "end") {
        if (words.size() != 1)
            return "\"end\" takes nothing";
        ended = true;
        script.repeats = false;
        return {};
    }
    if (verb == "sleep") {
        std::uint32_t ms = 0;
        if (words.size() != 2 || !ParseNumber(words[1], ms) || ms < 1 || ms > kMaxSleepMs)
            return "expected \"sleep MS\" with MS from 1 to 60000";
        script.steps.push_back({Step::Kind::Sleep, 0, 0, ms});
        return {};
    }
    if (verb == "call") {
        // The count stays 1 when no third word is given; "call 5 x3" parses the "3" after the x.
        std::uint32_t number = 0, count = 1;
        if (words.size() < 2 || words.size() > 3 || !ParseNumber(words[1], number) || number > 0xFFFF)
            return "expected \"call N [xK]\" with N from 0 to 65535";
        if (words.size() == 3 &&
            (!words[2].starts_with('x') || !ParseNumber(words[2].substr(1), count) || count < 1 || count > kMaxCount))
            return "expected a count \"xK\" with K from 1 to 100000";
        script.steps.push_back({Step::Kind::Call, static_cast<std::uint16_t>(number), count, 0});
        return {};
    }
    return "unknown step \"" + std::string(verb) + "\"";
}

} // namespace

ParseOutcome ParseScript(std::string_view text)
{
    ParseOutcome outcome;
    bool ended = false;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so the number in an error matches the file.
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // Without a newline this was the last line, and the emptied text ends the loop.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty())
            continue;
        if (std::string error = ParseLine(words, outcome.script, ended); !error.empty()) {
            // Steps parsed before the error stay in the outcome; ok remains false.
            outcome.error = "line " + std::to_string(lineNumber) + ": " + error;
            return outcome;
        }
    }
    bool sleeps = false;
    for (const Step& step : outcome.script.steps)
        sleeps = sleeps || step.kind == Step::Kind::Sleep;
    // An empty script is refused here too, since it repeats by default and has no sleep; a lone
    // "end" passes.
    if (outcome.script.repeats && !sleeps) {
        outcome.error = "a script that repeats needs a \"sleep\" (or ends with \"end\")";
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

std::string_view DefaultScript()
{
    // One pass makes 3 + 2 + 5 = 10 calls per id and then sleeps 20 ms, hence 50 passes and 500
    // calls a second at most.
    return R"(# A small steady workload: about 500 calls a second for each watched id.
call 0 x3    # read
call 1 x2    # write
call 3       # close
call 9       # mmap
call 39      # getpid
call 60      # near: 16 bytes past its symbol
call 61      # far: 17 bytes past its symbol, unnamed
sleep 20
)";
}

} // namespace zavexsys::sim
