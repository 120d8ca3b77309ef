/*
 * Appends one call at a time to a caller's string, either as a saved line from ready-made cells or
 * as a JSON object built from the record. Nothing is cleared or written out here.
 */
#include "OutputLines.h"

#include <charconv>
#include <cstdio>

#include "platform/kernel32/kernel32.h"

namespace {

// What the window's Save takes of a cell.
constexpr std::size_t kSavedCellLength = 254;
// File times count in steps of 100 nanoseconds.
constexpr ULONGLONG kTicksPerSecond = 10'000'000;

void AppendNumber(std::string& out, long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters.
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AppendJsonString(std::string& out, const std::string& text)
{
    if (text.empty()) {
        out += "null";
        return;
    }
    out += '"';
    for (const char c : text) {
        // Only quotes, backslashes and control characters need escaping in JSON. Other bytes,
        // UTF-8 sequences included, pass unchanged; the unsigned cast keeps bytes from 0x80 up
        // from counting as negative and so as control characters.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

void AppendSavedLine(std::string& out, const TraceRow& row)
{
    for (const std::string& cell : row.cells) {
        // An empty cell leaves no TAB either, so the cells after it move one column to the left.
        if (cell.empty())
            continue;
        out.append(cell, 0, kSavedCellLength);
        out += '\t';
    }
    out += "\r\n";
}

std::string IsoTimeOf(ULONGLONG utcFileTime)
{
    const FILETIME time{static_cast<DWORD>(utcFileTime), static_cast<DWORD>(utcFileTime >> 32)};
    SYSTEMTIME parts{};
    if (!FileTimeToSystemTime(&time, &parts))
        return {};
    // SYSTEMTIME stops at milliseconds, so the fraction comes from the ticks themselves: a
    // remainder of 1234567 gives 123456700 nanoseconds. The largest, 999999900, fits 32 bits.
    const unsigned nanoseconds = static_cast<unsigned>(utcFileTime % kTicksPerSecond) * 100;
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%09uZ", parts.wYear,
                                     parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond, nanoseconds);
    return std::string(text, static_cast<std::size_t>(length));
}

void AppendJsonLine(std::string& out, long long rowIndex, const EventRecord& record, const std::string& imageName,
                    const std::string& functionName)
{
    out += "{\"row\":";
    AppendNumber(out, rowIndex);
    out += ",\"image\":";
    AppendJsonString(out, imageName);
    out += ",\"pid\":";
    AppendNumber(out, record.processId);
    out += ",\"call\":";
    AppendNumber(out, record.callNumber);
    out += ",\"function\":";
    AppendJsonString(out, functionName);
    out += ",\"time\":";
    // A time that can't be converted arrives as an empty string and is written as null.
    AppendJsonString(out, IsoTimeOf(record.timeStamp));
    out += "}\n";
}
