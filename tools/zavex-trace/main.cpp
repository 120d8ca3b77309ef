// zavex-trace: every system call of the watched processes, from the command
// line, on the same driver, names and texts as the window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "TraceOptions.h"
#include "TraceSession.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = ParseTraceOptions(arguments);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "zavex-trace: %s\n%s", error->c_str(), kTraceUsage);
        return kExitUsage;
    }
    const TraceOptions& options = std::get<TraceOptions>(parsed);
    if (options.help) {
        std::fputs(kTraceUsage, stdout);
        return 0;
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return RunTrace(options, error ? std::string(".") : self.parent_path().string());
}
