#pragma once
// The six cell texts of one call, as the window shows them and its Save
// writes them: a pure function of the record, its row number, the image
// name and the service name tables.
#include <array>
#include <string>
#include <string_view>

#include "capture/ServiceNameTables.h"
#include "driver/DriverBuffers.h"

constexpr int kTraceColumnCount = 6;

struct TraceRow {
    // "#", "Image Name", "PID", "Call number", "Function", "Time"
    std::array<std::string, kTraceColumnCount> cells;
};

struct LocalTimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Local time of day of a UTC FILETIME; false when it can't be converted.
bool LocalTimeOf(ULONGLONG utcFileTime, LocalTimeOfDay& time);

// "%d:%d.%d'%3d"; empty when the time can't be converted.
std::string FormatTraceTime(ULONGLONG utcFileTime);

// The function name of a call number: address 0 when the call number has no
// entry, the empty text when the address has none.
const std::string& FunctionNameOf(WORD callNumber, const ServiceAddressTable& serviceAddresses,
                                  const FunctionNameTable& functionNames);

// Fills row with the cells of one record; the cells keep their storage, so
// a row reused for every record of a capture allocates little.
void FillTraceRow(TraceRow& row, long long rowIndex, const EventRecord& record, std::string_view imageName,
                  const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames);
