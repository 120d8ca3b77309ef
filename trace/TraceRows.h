#pragma once
// Turning one batch from the driver into trace rows: a pure function of the
// batch, the first row's index and the name tables.
#include <array>
#include <span>
#include <vector>

#include "driver/DriverBuffers.h"
#include "platform/afx/afx.h"
#include "trace/ProcessNameTable.h"
#include "trace/ServiceNameTables.h"

constexpr int kTraceColumnCount = 6;

struct TraceRow {
    // "#", "Image Name", "PID", "Call number", "Function", "Time"
    std::array<CString, kTraceColumnCount> cells;
};

// Local time of day of a UTC FILETIME as "%d:%d.%d'%3d"; empty when the time
// can't be converted.
CString FormatTraceTime(ULONGLONG utcFileTime);

// The function name of a call number: address 0 when the call number has no
// entry, the empty text when the address has none.
CString FunctionNameOf(WORD callNumber, const ServiceAddressTable& serviceAddresses,
                       const FunctionNameTable& functionNames);

// Fills row with the cells of one record; the cells keep their storage, so
// a row reused for every record of a capture allocates little.
void FillTraceRow(TraceRow& row, int rowIndex, const EventRecord& record, const CProcessNameTable& processNames,
                  const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames);

TraceRow MakeTraceRow(int rowIndex, WORD processId, WORD callNumber, ULONGLONG timeStamp,
                      const CProcessNameTable& processNames, const ServiceAddressTable& serviceAddresses,
                      const FunctionNameTable& functionNames);

// The rows of a batch, numbered from firstRowIndex. The count is bounded by
// what the buffer holds.
std::vector<TraceRow> BatchToRows(std::span<const BYTE> batch, int firstRowIndex, const CProcessNameTable& processNames,
                                  const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames);
