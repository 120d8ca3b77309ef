#pragma once
// The sim engine's workload. A script is text, one step a line:
//   call N [xK]   K events (default 1) of call number N for each watched id
//   sleep MS      pause MS milliseconds (1 to 60000)
//   end           stop after this pass instead of starting over
// '#' starts a comment. The script runs from the top whenever a process
// list is applied, and repeats unless it ends with "end"; a repeating
// script needs a sleep, so it cannot spin.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zavexsys::sim {

struct Step {
    enum class Kind { Call, Sleep } kind = Kind::Call;
    std::uint16_t callNumber = 0;
    std::uint32_t count = 0;        // for Call
    std::uint32_t milliseconds = 0; // for Sleep
    bool operator==(const Step&) const = default;
};

struct Script {
    std::vector<Step> steps;
    bool repeats = true;
};

struct ParseOutcome {
    bool ok = false;
    Script script;
    std::string error; // "line N: what is wrong", when not ok
};

ParseOutcome ParseScript(std::string_view text);

// The workload when no script file lies beside the driver file.
std::string_view DefaultScript();

// The script file's name, looked for beside the driver file.
constexpr const char* kScriptFileName = "zavex-sim.script";

// A script is small: anything larger is a mistake (or /dev/zero), not a
// workload to read into memory.
constexpr std::size_t kMaxScriptBytes = 1 << 20;

enum class ScriptFile { Read, Absent, Directory, NotRegular, TooLarge, Unreadable };
// Reads at most kMaxScriptBytes of a regular file, never blocking on a
// FIFO or a device in its place.
ScriptFile ReadScriptFile(const std::string& path, std::string& text);
// What was wrong with it, for the log.
std::string_view DescribeScriptFile(ScriptFile outcome);

} // namespace zavexsys::sim
