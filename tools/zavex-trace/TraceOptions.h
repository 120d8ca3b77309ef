#pragma once
// zavex-trace's command line.
#include <string>
#include <variant>
#include <vector>

#include "platform/kernel32/WinTypes.h"

enum class OutputFormat { SavedLines, Json };

struct TraceOptions {
    std::vector<DWORD> processIds;    // -p
    std::vector<std::string> names;   // -n
    std::vector<std::string> command; // after --
    bool followChildren = false;      // -f
    OutputFormat format = OutputFormat::SavedLines;
    bool summary = false;   // -c
    std::string outputPath; // -o, empty for standard output
    std::string driverPath; // --driver, empty for ZAVEX.SYS beside the program
    bool help = false;
};

// The options, or the text of what is wrong with them.
std::variant<TraceOptions, std::string> ParseTraceOptions(const std::vector<std::string>& arguments);

extern const char* const kTraceUsage;
