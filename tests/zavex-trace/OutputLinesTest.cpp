/*
 * Checks the two forms in which a traced call is written: the TAB-separated line and the JSON
 * line. Both functions append to a string they are given, and their results are compared byte for
 * byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "OutputLines.h"
#include "platform/kernel32/kernel32.h"

namespace {

TraceRow Row(std::array<std::string, kTraceColumnCount> cells) { return TraceRow{std::move(cells)}; }

TEST(SavedLine, IsWhatTheWindowsSaveWrites)
{
    const struct {
        TraceRow row;
        std::string line;
    } cases[] = {
        {Row({"0", "ls", "42", "59", "__x64_sys_execve", "9:5.3'  7"}),
         "0\tls\t42\t59\t__x64_sys_execve\t9:5.3'  7\t\r\n"},
        // An empty cell leaves no TAB: the time moves into the fifth place.
        {Row({"1", "ls", "42", "400", "", "9:5.3'  7"}), "1\tls\t42\t400\t9:5.3'  7\t\r\n"},
        {Row({"", "", "", "", "", ""}), "\r\n"},
        {Row({"2", std::string(300, 'x'), "", "", "", ""}), "2\t" + std::string(254, 'x') + "\t\r\n"},
    };
    for (const auto& c : cases) {
        // Text already in the string must survive.
        std::string out = "before|";
        AppendSavedLine(out, c.row);
        EXPECT_EQ(out, "before|" + c.line);
    }
}

ULONGLONG FileTimeOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    // The third field is the day of the week, which SystemTimeToFileTime ignores.
    SYSTEMTIME parts{year, month, 0, day, hour, minute, second, 0};
    FILETIME time{};
    SystemTimeToFileTime(&parts, &time);
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

TEST(JsonLine, HasTypedFieldsAndTheTimeInUtcWithNanoseconds)
{
    // A file time counts steps of 100 ns, so 1234567 of them print as .123456700.
    const ULONGLONG time = FileTimeOf(2027, 1, 3, 9, 27, 6) + 1234567; // + 123.4567 ms
    std::string out;
    AppendJsonLine(out, 12, EventRecord{59, 42, time}, "ls", "__x64_sys_execve");
    EXPECT_EQ(out, "{\"row\":12,\"image\":\"ls\",\"pid\":42,\"call\":59,\"function\":\"__x64_sys_execve\","
                   "\"time\":\"2027-01-03T09:27:06.123456700Z\"}\n");
    out.clear();
    AppendJsonLine(out, 0, EventRecord{400, 7, time}, "a\"b\\c\td", "");
    EXPECT_EQ(out, "{\"row\":0,\"image\":\"a\\\"b\\\\c\\u0009d\",\"pid\":7,\"call\":400,\"function\":null,"
                   "\"time\":\"2027-01-03T09:27:06.123456700Z\"}\n");
}

} // namespace
