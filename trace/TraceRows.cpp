/*
 * Turns the driver's event records into the text cells of trace rows. FillTraceRow does the work
 * for one record; MakeTraceRow wraps it with a fresh row, and BatchToRows calls that for each
 * record of a batch. The name tables are only read here, and a function name takes two lookups:
 * call number to address, then address to name.
 */
#include "trace/TraceRows.h"

CString FormatTraceTime(ULONGLONG utcFileTime)
{
    const FILETIME utc{static_cast<DWORD>(utcFileTime), static_cast<DWORD>(utcFileTime >> 32)};
    FILETIME local{};
    SYSTEMTIME parts{};
    CString text;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &parts))
        return text;
    // Nothing is padded with zeroes: 7 ms past 09:05:03 gives 9:5.3' and then the 7 behind two
    // spaces.
    text.Format("%d:%d.%d'%3d", parts.wHour, parts.wMinute, parts.wSecond, parts.wMilliseconds);
    return text;
}

CString FunctionNameOf(WORD callNumber, const ServiceAddressTable& serviceAddresses,
                       const FunctionNameTable& functionNames)
{
    auto address = serviceAddresses.find(callNumber);
    // An unknown call number goes on as address 0, so it still gets a name if the table holds one
    // for 0.
    auto name = functionNames.find(address == serviceAddresses.end() ? 0 : address->second);
    return name == functionNames.end() ? CString() : CString(name->second);
}

void FillTraceRow(TraceRow& row, int rowIndex, const EventRecord& record, const CProcessNameTable& processNames,
                  const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames)
{
    row.cells[0].Format("%d", rowIndex);
    // This overload empties the cell for an unknown id, so a reused row can't show the previous
    // record's name.
    processNames.Lookup(record.processId, row.cells[1]);
    row.cells[2].Format("%u", static_cast<unsigned>(record.processId));
    row.cells[3].Format("%u", static_cast<unsigned>(record.callNumber));
    row.cells[4] = FunctionNameOf(record.callNumber, serviceAddresses, functionNames);
    row.cells[5] = FormatTraceTime(record.timeStamp);
}

TraceRow MakeTraceRow(int rowIndex, WORD processId, WORD callNumber, ULONGLONG timeStamp,
                      const CProcessNameTable& processNames, const ServiceAddressTable& serviceAddresses,
                      const FunctionNameTable& functionNames)
{
    TraceRow row;
    // EventRecord takes the call number before the process id, the reverse of this function's
    // parameters; swapping them would mix up the PID and call number columns.
    FillTraceRow(row, rowIndex, EventRecord{callNumber, processId, timeStamp}, processNames, serviceAddresses,
                 functionNames);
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
        rows.push_back(MakeTraceRow(firstRowIndex + static_cast<int>(i), record.processId, record.callNumber,
                                    record.timeStamp, processNames, serviceAddresses, functionNames));
    }
    return rows;
}
