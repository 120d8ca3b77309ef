/*
 * Counts ten calls under four numbers and compares the printed table as a whole, so order, shares,
 * column widths and the total are checked together.
 */
#include <gtest/gtest.h>

#include "CallSummary.h"

namespace {

TEST(CallSummary, MostFrequentFirstWithSharesAndTotal)
{
    CallSummary summary;
    for (int i = 0; i < 3; ++i)
        summary.Count(0);
    summary.Count(59);
    summary.Count(400);
    for (int i = 0; i < 5; ++i)
        summary.Count(1);
    EXPECT_EQ(summary.Total(), 10u);
    EXPECT_EQ(summary.CountOf(1), 5u);
    // A number that was not counted gives 0.
    EXPECT_EQ(summary.CountOf(2), 0u);
    // A name is found in two steps, from call number to address and from address to function. 400
    // has no address here, so its row ends after the number.
    const ServiceAddressTable addresses{{0, 0x10}, {1, 0x20}, {59, 0x30}};
    const FunctionNameTable names{{0x10, "__x64_sys_read"}, {0x20, "__x64_sys_write"}, {0x30, "__x64_sys_execve"}};
    // 5 of 10 calls are 50.00 percent. Of the two calls with one count each, 59 comes before 400.
    EXPECT_EQ(summary.Table(addresses, names), "% calls        calls  call function\n"
                                               "------- ------------ ----- ------------------------------\n"
                                               "  50.00            5     1 __x64_sys_write\n"
                                               "  30.00            3     0 __x64_sys_read\n"
                                               "  10.00            1    59 __x64_sys_execve\n"
                                               "  10.00            1   400\n"
                                               "------- ------------ ----- ------------------------------\n"
                                               " 100.00           10       total\n");
}

} // namespace
