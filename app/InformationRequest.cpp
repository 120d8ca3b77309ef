#include "app/InformationRequest.h"

#include <string_view>

namespace {

constexpr const char* kVersionText = "Zavex 1.0 (beta)\n";

constexpr const char* kUsageText = "Usage: zavexgui [FILE]\n"
                                   "       zavexgui --help | --version\n"
                                   "\n"
                                   "Zavex shows every system call of the processes you tick in its process\n"
                                   "filter, one row per call, until you stop it; the list can be saved as\n"
                                   "tab-separated text. FILE, when given, is the file that Save writes to.\n"
                                   "\n"
                                   "At start-up Zavex installs the driver ZAVEX.SYS from the current folder\n"
                                   "as the service ZAVEX, and at exit stops and deletes it again. The real\n"
                                   "driver (the build's bin/ folder) captures with eBPF and needs root, or\n"
                                   "CAP_BPF and CAP_PERFMON; the one in the build's sim/ folder replays a\n"
                                   "scripted workload and needs nothing.\n"
                                   "\n"
                                   "Environment:\n"
                                   "  ZAVEX_DISPLAY      tty (the default on a terminal) or headless\n"
                                   "  ZAVEX_RUNTIME_DIR  the folder of the service database and of the\n"
                                   "                     driver's log ZAVEX.log; when unset /run/zavex for\n"
                                   "                     root, else $XDG_RUNTIME_DIR/zavex, else\n"
                                   "                     /tmp/zavex-<uid>\n"
                                   "\n"
                                   "Options:\n"
                                   "  -h, --help         show this text and exit\n"
                                   "  --version          show the version and exit\n"
                                   "  --                 end of options: a FILE that starts with '-' follows it\n";

bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

// Before "--" an argument that starts with '-' (other than "-" itself) is
// a mistyped option, refused before the driver is installed; a file name
// that starts with '-' follows "--".
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument.starts_with('-'); }

// The arguments that may be options: those before the first "--".
std::span<const char* const> OptionPart(std::span<const char* const> arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (std::string_view(arguments[i]) == "--")
            return arguments.first(i);
    return arguments;
}

// The one place that sets answered to true; each result built here therefore ends the program with
// exitCode.
InformationAnswer Answer(int exitCode, std::string output, std::string error)
{
    return {true, exitCode, std::move(output), std::move(error)};
}

} // namespace

InformationAnswer AnswerInformationRequest(std::span<const char* const> allArguments)
{
    const std::span<const char* const> arguments = OptionPart(allArguments);
    for (std::string_view argument : arguments)
        if (IsHelp(argument))
            return Answer(0, kUsageText, "");
    for (std::string_view argument : arguments)
        if (argument == "--version")
            return Answer(0, kVersionText, "");
    for (std::string_view argument : arguments)
        if (LooksLikeOption(argument))
            return Answer(2, "",
                          "zavexgui: unknown option " + std::string(argument) + "\n" +
                              "Try 'zavexgui --help' for more information.\n");
    return {};
}
