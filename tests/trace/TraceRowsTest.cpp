#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "driver/DriverBuffers.h"
#include "trace/TraceRows.h"

namespace {

// Times in the tests are local times in a fixed zone two hours east of UTC.
class TraceRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        m_savedZone = zone ? zone : "";
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC-2", 1);
        tzset();
        ProcessNameMap names;
        names.SetAt(1234, "bash");
        names.SetAt(7, "init");
        m_processNames.ReplaceAll(names);
        m_serviceAddresses = {{0, 0x81000010}, {39, 0x81000200}, {40, 0x81000200}, {41, 0x81000300}};
        m_functionNames = {{0x81000010, "__x64_sys_read"}, {0x81000200, "__x64_sys_getpid"}};
    }
    void TearDown() override
    {
        if (m_hadZone)
            setenv("TZ", m_savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // A UTC FILETIME for a local time of day on 2026-12-20.
    static ULONGLONG LocalTime(int hour, int minute, int second, int millisecond)
    {
        // The third member is the day of the week, which SystemTimeToFileTime ignores.
        SYSTEMTIME parts{2026,
                         12,
                         0,
                         20,
                         static_cast<WORD>(hour),
                         static_cast<WORD>(minute),
                         static_cast<WORD>(second),
                         static_cast<WORD>(millisecond)};
        FILETIME local{};
        SystemTimeToFileTime(&parts, &local);
        ULONGLONG ticks = (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
        // Takes off 72,000,000,000 ticks of 100 ns, so 9:05 local becomes 7:05 UTC. Midnight
        // becomes 22:00 of the day before.
        return ticks - 2ULL * 3600 * 10'000'000; // back to UTC
    }

    std::vector<BYTE> Batch(const std::vector<EventRecord>& records)
    {
        // The size leaves room for (20000 - 2) / 16 = 1249 whole records after the two-byte count.
        std::vector<BYTE> buffer(20000);
        EncodeEventBatch(records, buffer);
        return buffer;
    }

    CProcessNameTable m_processNames;
    ServiceAddressTable m_serviceAddresses;
    FunctionNameTable m_functionNames;
    std::string m_savedZone;
    bool m_hadZone = false;
};

TEST_F(TraceRows, CellTextsOfARecord)
{
    // The 0 is the number given to the batch's first row.
    auto rows =
        BatchToRows(Batch({{39, 1234, LocalTime(9, 5, 3, 7)}}), 0, m_processNames, m_serviceAddresses, m_functionNames);
    ASSERT_EQ(rows.size(), 1u);
    const auto& cells = rows[0].cells;
    EXPECT_EQ(cells[0], "0");
    EXPECT_EQ(cells[1], "bash");
    EXPECT_EQ(cells[2], "1234");
    EXPECT_EQ(cells[3], "39");
    EXPECT_EQ(cells[4], "__x64_sys_getpid");
    EXPECT_EQ(cells[5], "9:5.3'  7");
}

// Hours, minutes and seconds take no leading zeros, while milliseconds are filled with blanks to
// three places: 45 becomes " 45".
TEST_F(TraceRows, TimesWithoutPaddingAndMillisecondsInThreePlaces)
{
    struct Case {
        int h, m, s, ms;
        const char* text;
    } cases[] = {
        {9, 5, 3, 7, "9:5.3'  7"},
        {23, 59, 59, 999, "23:59.59'999"},
        {0, 0, 0, 0, "0:0.0'  0"},
        {12, 30, 0, 45, "12:30.0' 45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTraceTime(LocalTime(c.h, c.m, c.s, c.ms)), c.text) << c.text;
}

// Numbering begins at the 5 passed in, so the two rows are 5 and 6 whatever names are missing.
TEST_F(TraceRows, MissingNamesGiveEmptyCellsAndTheOthersStayFilled)
{
    auto rows = BatchToRows(Batch({{41, 999, LocalTime(1, 2, 3, 4)},  // address without a name, unknown pid
                                   {300, 7, LocalTime(1, 2, 3, 5)}}), // call number outside the table
                            5, m_processNames, m_serviceAddresses, m_functionNames);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], "5");
    EXPECT_EQ(rows[0].cells[1], "");
    EXPECT_EQ(rows[0].cells[2], "999");
    EXPECT_EQ(rows[0].cells[4], "");
    EXPECT_EQ(rows[1].cells[0], "6");
    EXPECT_EQ(rows[1].cells[1], "init");
    // No entry for 300 means address 0, which has no name either.
    EXPECT_EQ(rows[1].cells[4], "");
    // Naming address 0 shows that an unknown call number really is looked up at address 0, and not
    // simply given an empty text.
    m_functionNames[0] = "at zero";
    EXPECT_EQ(FunctionNameOf(300, m_serviceAddresses, m_functionNames), "at zero");
}

// Names belong to addresses, not call numbers, so both calls lead through 0x81000200 to one name.
TEST_F(TraceRows, SharedAddressesShareTheirName)
{
    EXPECT_EQ(FunctionNameOf(39, m_serviceAddresses, m_functionNames), "__x64_sys_getpid");
    EXPECT_EQ(FunctionNameOf(40, m_serviceAddresses, m_functionNames), "__x64_sys_getpid");
}

// Both liars claim 0xFFFF = 65535 records. The decoder must stop at the whole 16-byte records that
// fit after the count: (50 - 2) / 16 = 3, and 1249 for the full-size buffer.
TEST_F(TraceRows, CountZeroAndCountsThatLieAreBoundedByTheBuffer)
{
    EXPECT_TRUE(BatchToRows(Batch({}), 0, m_processNames, m_serviceAddresses, m_functionNames).empty());
    std::vector<BYTE> liar(2 + 16 * 3, 0);
    liar[0] = 0xFF;
    liar[1] = 0xFF;
    EXPECT_EQ(BatchToRows(liar, 0, m_processNames, m_serviceAddresses, m_functionNames).size(), 3u);
    std::vector<BYTE> full(20000, 0);
    full[0] = 0xFF;
    full[1] = 0xFF;
    EXPECT_EQ(BatchToRows(full, 0, m_processNames, m_serviceAddresses, m_functionNames).size(), 1249u);
}

// Rows hold finished texts, so replacing the name table affects later lookups but not rows already
// made.
TEST_F(TraceRows, ARowKeepsItsOwnCopyOfTheName)
{
    auto rows = BatchToRows(Batch({{39, 1234, 0}}), 0, m_processNames, m_serviceAddresses, m_functionNames);
    ProcessNameMap replaced;
    replaced.SetAt(1234, "zsh");
    m_processNames.ReplaceAll(replaced);
    EXPECT_EQ(rows[0].cells[1], "bash");
    EXPECT_EQ(m_processNames.Lookup(1234), "zsh");
}

} // namespace
