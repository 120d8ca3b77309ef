#include "capture/TraceCells.h"

#include <charconv>
#include <cstdio>

#include "platform/kernel32/kernel32.h"

namespace {

void SetNumber(std::string& cell, long long value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    cell.assign(text, end);
}

} // namespace

bool LocalTimeOf(ULONGLONG utcFileTime, LocalTimeOfDay& time)
{
    const FILETIME utc{static_cast<DWORD>(utcFileTime), static_cast<DWORD>(utcFileTime >> 32)};
    FILETIME local{};
    SYSTEMTIME parts{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &parts))
        return false;
    time = {parts.wHour, parts.wMinute, parts.wSecond, parts.wMilliseconds};
    return true;
}

std::string FormatTraceTime(ULONGLONG utcFileTime)
{
    LocalTimeOfDay time;
    if (!LocalTimeOf(utcFileTime, time))
        return {};
    char text[32];
    const int length =
        std::snprintf(text, sizeof text, "%d:%d.%d'%3d", time.hour, time.minute, time.second, time.millisecond);
    return std::string(text, static_cast<std::size_t>(length));
}

const std::string& FunctionNameOf(WORD callNumber, const ServiceAddressTable& serviceAddresses,
                                  const FunctionNameTable& functionNames)
{
    static const std::string kNone;
    auto address = serviceAddresses.find(callNumber);
    auto name = functionNames.find(address == serviceAddresses.end() ? 0 : address->second);
    return name == functionNames.end() ? kNone : name->second;
}

void FillTraceRow(TraceRow& row, long long rowIndex, const EventRecord& record, std::string_view imageName,
                  const ServiceAddressTable& serviceAddresses, const FunctionNameTable& functionNames)
{
    SetNumber(row.cells[0], rowIndex);
    row.cells[1].assign(imageName);
    SetNumber(row.cells[2], record.processId);
    SetNumber(row.cells[3], record.callNumber);
    row.cells[4] = FunctionNameOf(record.callNumber, serviceAddresses, functionNames);
    row.cells[5] = FormatTraceTime(record.timeStamp);
}
