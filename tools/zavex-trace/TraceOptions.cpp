/*
 * Reads the argument list once from left to right into a TraceOptions and returns the text of the
 * first problem instead if there is one. Options that take a value consume the argument after
 * them, and "--" hands everything that is left to the command. Whether there is anything to watch
 * is checked last, when all sources are known.
 */
#include "TraceOptions.h"

#include <charconv>
#include <string_view>

// A namespace-scope constant is local to its source file by default; the extern declaration in the
// header, included above, is what lets other files link to it.
const char* const kTraceUsage = "usage: zavex-trace [-f] [-c] [--format lines|json] [-o FILE] [--driver FILE]\n"
                                "                   (-p PID[,PID...] | -n NAME | -- COMMAND [ARGS...])...\n"
                                "\n"
                                "Prints every system call of the watched processes, one line each, in the\n"
                                "window's saved format: row, image name, pid, call number, function, time,\n"
                                "each followed by a TAB, lines ending in CR LF.\n"
                                "\n"
                                "  -p PID[,PID...]  watch these processes (ids up to 65535)\n"
                                "  -n NAME          watch every process with this image name, also later ones\n"
                                "  -- COMMAND ARGS  start COMMAND, watched from its first call; the trace ends\n"
                                "                   when it ends, with its exit status\n"
                                "  -f               follow children: processes a watched one forks or clones\n"
                                "  -c               print a summary per call instead of the calls\n"
                                "  --format json    one JSON object a line\n"
                                "  -o FILE          write to FILE instead of standard output\n"
                                "  --driver FILE    the driver file (default: ZAVEX.SYS beside zavex-trace)\n"
                                "  -h, --help       this text\n"
                                "\n"
                                "Exit status: 0, or COMMAND's status; 1 when the trace could not run; 2 for\n"
                                "bad options; 3 when calls were lost (counted on standard error).\n";

namespace {

// The largest id that fits in 16 bits.
constexpr DWORD kLargestWireProcessId = 0xFFFF;

// Appends the ids of a comma-separated list. "12,34" is read as 12, then the rest "34". "12,"
// fails on the empty item after the comma, and "12x" because the number ends before the item does.
// Ids read before a bad item stay in the vector, which is harmless only because the caller then
// drops all its options.
bool ParseProcessIds(std::string_view text, std::vector<DWORD>& ids)
{
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, find returns npos and substr takes all that is left.
        const std::string_view item = text.substr(0, comma);
        DWORD id = 0;
        auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        if (item.empty() || error != std::errc{} || end != item.data() + item.size() || id == 0 ||
            id > kLargestWireProcessId)
            return false;
        ids.push_back(id);
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

std::variant<TraceOptions, std::string> ParseTraceOptions(const std::vector<std::string>& arguments)
{
    TraceOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument and moves i onto it, so the loop doesn't read it again as an
        // option. It isn't checked for a leading dash: "-o -c" writes to a file named "-c". False
        // means that the list has ended.
        auto value = [&](std::string& into) {
            if (i + 1 >= arguments.size())
                return false;
            into = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--") {
            // For "-f -- ls -l", i is 1 at the "--" and the command becomes "ls" and "-l".
            options.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            if (options.command.empty())
                return std::string("-- needs a command");
            // Leaves the loop, so the command's own arguments are never taken for options of this
            // program.
            break;
        } else if (argument == "-h" || argument == "--help") {
            // Parsing goes on, so a bad option after -h is still reported.
            options.help = true;
        } else if (argument == "-f") {
            options.followChildren = true;
        } else if (argument == "-c") {
            options.summary = true;
        } else if (argument == "-p") {
            // Repeated -p options add to the same list, as repeated -n options do; a repeated -o,
            // --driver or --format replaces the earlier value.
            if (!value(text) || !ParseProcessIds(text, options.processIds))
                return std::string("-p needs process ids from 1 to 65535, separated by commas");
        } else if (argument == "-n") {
            if (!value(text) || text.empty())
                return std::string("-n needs an image name");
            options.names.push_back(text);
        } else if (argument == "-o") {
            if (!value(options.outputPath) || options.outputPath.empty())
                return std::string("-o needs a file name");
        } else if (argument == "--driver") {
            if (!value(options.driverPath) || options.driverPath.empty())
                return std::string("--driver needs a file name");
        } else if (argument == "--format") {
            if (!value(text))
                return std::string("--format needs lines or json");
            if (text == "lines")
                options.format = OutputFormat::SavedLines;
            else if (text == "json")
                options.format = OutputFormat::Json;
            else
                return "unknown format '" + text + "' (lines or json)";
        } else {
            return "unknown option '" + argument + "'";
        }
    }
    // A request for help is valid on its own, so it needs nothing to watch.
    if (!options.help && options.processIds.empty() && options.names.empty() && options.command.empty())
        return std::string("nothing to watch: give -p, -n or -- COMMAND");
    return options;
}
