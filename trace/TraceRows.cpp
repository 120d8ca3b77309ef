/*
 * Decodes a driver batch into rows, each built separately from the name tables and numbered in
 * batch order.
 */
#include "trace/TraceRows.h"

TraceRow MakeTraceRow(int rowIndex, WORD processId, WORD callNumber, ULONGLONG timeStamp,
                      const CProcessNameTable& processNames, const ServiceAddressTable& serviceAddresses,
                      const FunctionNameTable& functionNames)
{
    TraceRow row;
    // This copy must live through the call below, which gets a pointer into it.
    const CString name = processNames.Lookup(processId);
    // The call number precedes the process id here, unlike in the parameters; both are WORD, so a
    // swap would compile.
    FillTraceRow(row, rowIndex, EventRecord{callNumber, processId, timeStamp}, static_cast<LPCSTR>(name),
                 serviceAddresses, functionNames);
    return row;
}

std::vector<TraceRow> BatchToRows(std::span<const BYTE> batch, int firstRowIndex, const CProcessNameTable& processNames,
                                  const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames)
{
    const WORD count = EventBatchCount(batch);
    std::vector<TraceRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const EventRecord record = DecodeEventRecord(batch, i);
        // With firstRowIndex 100, the record at i = 2 becomes row 102.
        rows.push_back(MakeTraceRow(firstRowIndex + static_cast<int>(i), record.processId, record.callNumber,
                                    record.timeStamp, processNames, serviceAddresses, functionNames));
    }
    return rows;
}
