#pragma once
// The two ways a call is written: the window's saved line, byte for byte
// what its Save writes, and one JSON object a line.
#include <string>

#include "capture/TraceCells.h"

// Each non-empty cell (at most its first 254 characters) followed by a TAB,
// then CR LF.
void AppendSavedLine(std::string& out, const TraceRow& row);

// {"row":0,"image":"ls","pid":42,"call":59,"function":"__x64_sys_execve",
// "time":"2027-01-03T09:27:06.123456700Z"}: numbers as numbers, an unknown
// image or function as null, the time in UTC with nanoseconds.
void AppendJsonLine(std::string& out, long long rowIndex, const EventRecord& record, const std::string& imageName,
                    const std::string& functionName);

// ISO 8601 in UTC with nine fraction digits; empty when the time can't be
// converted.
std::string IsoTimeOf(ULONGLONG utcFileTime);
