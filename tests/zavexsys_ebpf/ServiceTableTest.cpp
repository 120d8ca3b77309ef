/*
 * Checks how the table of kernel call addresses is built from two inputs: a numbering, which gives
 * each call number a function name, and the text of /proc/kallsyms, which gives the name an
 * address. The text here is made up, so results are exact and no root rights are needed. The
 * numbering tests cover both sources: the kernel's own call table, found among raw words, and the
 * names from the build headers.
 */
#include "zavexsys/ebpf/ServiceTable.h"
#include "zavexsys/ebpf/SyscallNumbering.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>

namespace zavexsys::ebpf {
namespace {

// Write has three lines on purpose: table building must take the first text symbol,
// 0xffffffff81725360, while FindKernelSymbol takes the first line of any type, 0xffffffff8199aa00.
// Lines without a valid address must be passed over without ending the scan, as symbols after them
// are used too.
constexpr std::string_view kKallsyms = "ffffffff81000000 T _stext\n"
                                       "ffffffff81729b10 T __x64_sys_read\n"
                                       "ffffffff813a7c80 T __x64_sys_getppid\n"
                                       "ffffffff8199aa00 D __x64_sys_write\n" // data of that name: not a function
                                       "ffffffff81725360 T __x64_sys_write\n"
                                       "ffffffff81999999 t __x64_sys_write\n" // a later local of the same name loses
                                       "not a symbol line\n"
                                       "\n"
                                       "zzzz T __x64_sys_close\n"
                                       "ffffffffc0a01000 t __x64_sys_open\t[some_module]\n"
                                       "ffffffff81100000 T __x64_sys_pipe"; // last line without newline

struct TableCase {
    const char* behaviour;
    std::vector<SyscallEntry> numbering;
    std::vector<std::uint32_t> expected;
};

TEST(ServiceTableTest, EntriesAreLow32BitsOfEachNumbersEntryFunction)
{
    // The table is as long as the highest number plus one: numbers 0, 3 and 4 give five entries.
    // Those with no number or no address, such as close with its unreadable one, stay 0.
    const std::vector<TableCase> cases = {
        {"empty numbering gives an empty table", {}, {}},
        {"numbers in order", {{0, "__x64_sys_read"}, {1, "__x64_sys_write"}}, {0x81729b10, 0x81725360}},
        {"gaps and unknown functions are 0",
         {{0, "__x64_sys_read"}, {3, "__x64_sys_close"}, {4, "__x64_sys_missing"}},
         {0x81729b10, 0, 0, 0, 0}},
        {"order of the numbering does not matter",
         {{2, "__x64_sys_pipe"}, {0, "__x64_sys_getppid"}},
         {0x813a7c80, 0, 0x81100000}},
        {"two numbers may share a function", {{0, "__x64_sys_pipe"}, {1, "__x64_sys_pipe"}}, {0x81100000, 0x81100000}},
        {"module symbols count, without their module", {{0, "__x64_sys_open"}}, {0xc0a01000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildServiceTable(c.numbering, kKallsyms), c.expected) << c.behaviour;
}

TEST(ServiceTableTest, NeverLongerThanTheWireAllows)
{
    // The table ends at 511 entries, numbers 0 to 510: pipe at 510 is its last, and the calls
    // numbered 511 and 4000 are left out without an error.
    const std::vector<SyscallEntry> numbering = {{0, "__x64_sys_read"},
                                                 {510, "__x64_sys_pipe"},
                                                 {511, "__x64_sys_read"},
                                                 {4000, "__x64_sys_read"}};
    const auto table = BuildServiceTable(numbering, kKallsyms);
    ASSERT_EQ(table.size(), kMaxServiceTableEntries);
    EXPECT_EQ(table.front(), 0x81729b10u);
    EXPECT_EQ(table.back(), 0x81100000u);
}

TEST(ServiceTableTest, FindsSymbolsOfAnyTypeButNotHiddenOnes)
{
    EXPECT_EQ(FindKernelSymbol(kKallsyms, "_stext"), 0xffffffff81000000ull);
    EXPECT_EQ(FindKernelSymbol(kKallsyms, "__x64_sys_write"), 0xffffffff8199aa00ull);
    // A name must match whole, so the start of __x64_sys_pipe finds nothing.
    EXPECT_EQ(FindKernelSymbol(kKallsyms, "__x64_sys_pip"), std::nullopt);
    // Without the needed rights the kernel shows addresses as zeros, so a zero address must count
    // as not found.
    EXPECT_EQ(FindKernelSymbol("0000000000000000 D __start_syscalls_metadata\n", "__start_syscalls_metadata"),
              std::nullopt);
    EXPECT_EQ(FindKernelSymbol("", "_stext"), std::nullopt);
}

TEST(SyscallNumberingTest, EntryFunctionsAreTheTextSymbolsWithTheEntryPrefix)
{
    const auto functions = EntryFunctionsByAddress(kKallsyms, "__x64_");
    EXPECT_EQ(functions.at(0xffffffff81729b10), "__x64_sys_read");
    EXPECT_EQ(functions.at(0xffffffff81725360), "__x64_sys_write");
    EXPECT_FALSE(functions.contains(0xffffffff8199aa00)) << "a data symbol";
    EXPECT_FALSE(functions.contains(0xffffffff81000000)) << "no entry prefix";
    EXPECT_TRUE(EntryFunctionsByAddress(kKallsyms, "__arm64_").empty());
}

TEST(SyscallNumberingTest, TheCallTableIsFoundByItsFirstEntriesAndEndsWhereEntriesStop)
{
    const std::unordered_map<std::uint64_t, std::string> functions = {
        {0x10, "f_read"}, {0x20, "f_write"}, {0x30, "f_open"}, {0x40, "f_close"}, {0x50, "f_getppid"}, {0x90, "f_ni"}};
    // These four must stand next to each other in this order to mark the start of the table; a
    // single function address in other data is not enough.
    const std::vector<std::string> anchors = {"f_read", "f_write", "f_open", "f_close"};
    struct Case {
        const char* behaviour;
        std::vector<std::uint64_t> words;
        std::vector<std::pair<int, std::string>> expected;
    };
    // In the first row 0x10 at index 0 is not followed by 0x20, so the table starts at index 2,
    // and 0x50 at index 6 gets number 6 - 2 = 4. The word 0x1234 is no function and ends the
    // table, so the last 0x50 gets no number.
    const std::vector<Case> cases = {
        {"table after other data, ended by a non-entry word",
         {0x10, 0x77, 0x10, 0x20, 0x30, 0x40, 0x50, 0x1234, 0x50},
         {{0, "f_read"}, {1, "f_write"}, {2, "f_open"}, {3, "f_close"}, {4, "f_getppid"}}},
        {"unimplemented entries number nothing but keep the count",
         {0x10, 0x20, 0x30, 0x40, 0x90, 0x90, 0x50},
         {{0, "f_read"}, {1, "f_write"}, {2, "f_open"}, {3, "f_close"}, {6, "f_getppid"}}},
        {"a second table right after the first is not read into it",
         {0x10, 0x20, 0x30, 0x40, 0x50, 0x10, 0x20, 0x30, 0x40},
         {{0, "f_read"}, {1, "f_write"}, {2, "f_open"}, {3, "f_close"}, {4, "f_getppid"}}},
        {"the table running to the end of the data",
         {0x10, 0x20, 0x30, 0x40},
         {{0, "f_read"}, {1, "f_write"}, {2, "f_open"}, {3, "f_close"}}},
        {"no table", {0x10, 0x20, 0x40, 0x30, 0x50}, {}},
        {"anchors cut off at the end", {0x00, 0x10, 0x20, 0x30}, {}},
        {"no data", {}, {}},
    };
    for (const auto& c : cases) {
        const auto numbering = NumberingFromCallTable(c.words, functions, anchors, "f_ni");
        std::vector<std::pair<int, std::string>> got;
        for (const auto& entry : numbering)
            got.emplace_back(entry.number, entry.function);
        EXPECT_EQ(got, c.expected) << c.behaviour;
    }
    // f_missing has no address in the map, so the start cannot be recognised and the result is
    // empty, even though the same words gave a table above.
    const std::vector<std::string> unknownAnchor = {"f_read", "f_missing"};
    EXPECT_TRUE(NumberingFromCallTable(cases[0].words, functions, unknownAnchor, "f_ni").empty());
}

TEST(SyscallNumberingTest, HeaderNamesMapToTheirEntryFunctions)
{
    // Some header names differ from the kernel's function names, as stat and newstat do. The
    // negative number must be dropped, and the others keep their order.
    const std::vector<HeaderSyscallName> names = {{0, "read"},
                                                  {166, "umount2"},
                                                  {4, "stat"},
                                                  {63, "uname"},
                                                  {-3, "bad"}};
    const auto numbering = NumberingFromHeaderNames(names, "__x64_");
    const std::vector<std::pair<int, std::string>> expected = {{0, "__x64_sys_read"},
                                                               {166, "__x64_sys_umount"},
                                                               {4, "__x64_sys_newstat"},
                                                               {63, "__x64_sys_newuname"}};
    ASSERT_EQ(numbering.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(numbering[i].number, expected[i].first);
        EXPECT_EQ(numbering[i].function, expected[i].second);
    }
}

TEST(SyscallNumberingTest, BuildHeadersAgreeWithTheSystemsNumbers)
{
    const auto names = BuildHeaderSyscallNames();
    ASSERT_FALSE(names.empty());
    auto numberOf = [&](std::string_view name) {
        for (const auto& header : names)
            if (header.name == name)
                return header.number;
        // No SYS_ constant compared below is -1, so a missing name fails the comparison.
        return -1;
    };
    EXPECT_EQ(numberOf("getppid"), SYS_getppid);
    EXPECT_EQ(numberOf("read"), SYS_read);
    EXPECT_EQ(numberOf("openat"), SYS_openat);
}

} // namespace
} // namespace zavexsys::ebpf
