#pragma once
// One run of zavex-trace: its own instance of the driver service, the
// watched processes, reading at the driver's full rate until the trace
// ends, and everything removed again. Returns the exit status.
#include <string>

#include "TraceOptions.h"

// The exit statuses of its own.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLost = 3;

int RunTrace(const TraceOptions& options, const std::string& programDirectory);
