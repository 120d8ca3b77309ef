#pragma once
// Turning one batch from the driver into trace rows: a pure function of the
// batch, the first row's index and the view's name tables.
#include <span>
#include <vector>

#include "capture/ServiceNameTables.h"
#include "capture/TraceCells.h"
#include "driver/DriverBuffers.h"
#include "trace/ProcessNameTable.h"

TraceRow MakeTraceRow(int rowIndex, WORD processId, WORD callNumber, ULONGLONG timeStamp,
                      const CProcessNameTable& processNames, const ServiceAddressTable& serviceAddresses,
                      const FunctionNameTable& functionNames);

// The rows of a batch, numbered from firstRowIndex. The count is bounded by
// what the buffer holds.
std::vector<TraceRow> BatchToRows(std::span<const BYTE> batch, int firstRowIndex, const CProcessNameTable& processNames,
                                  const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames);
