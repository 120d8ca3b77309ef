/*
 * Tests the two walks over a process's loader list: ListProcessModules, which collects module
 * bases, and FindModuleEntry, which copies out one module's entry. Both go from the basic query to
 * the environment block, the loader data and then from link to link until the list head comes
 * round again. The tests build lists of a chosen size, break single steps or bend a link, and
 * check the result, the last error and which outputs stay unwritten.
 */
#include <gtest/gtest.h>

#include "process/ProcessEnum.h"
#include "tests/process/FakeNativeProcess.h"

namespace {

HANDLE const kProcess = reinterpret_cast<HANDLE>(0x44);
constexpr DWORD kImageBase = 0x00400000;

// The first module is the image; module i after it sits at 0x10000000 + 0x10000 i, so module 2 has
// base 0x10020000. Names repeat after 26 modules, so bases are what identifies one.
std::vector<FakeModule> Modules(std::size_t count)
{
    std::vector<FakeModule> modules;
    for (std::size_t i = 0; i < count; ++i)
        modules.push_back(
            {i == 0 ? kImageBase : 0x10000000 + 0x10000 * DWORD(i), u"module" + std::u16string(1, u'A' + i % 26)});
    return modules;
}

FakeNativeProcess ProcessWith(std::size_t modules)
{
    FakeNativeProcess process;
    LayOutModules(process, Modules(modules), kImageBase);
    return process;
}

DWORD EntryBase(const BYTE* entry) { return entry[24] | entry[25] << 8 | entry[26] << 16 | DWORD(entry[27]) << 24; }

TEST(ListProcessModules, StoresWhatFitsAndCountsEveryModule)
{
    struct Case {
        std::size_t modules;
        DWORD bytes;
        DWORD stored;
    };
    // Seven bytes have room for one whole handle, and zero bytes still yield the full count. That
    // lets a caller learn the size it needs: 40 modules report 160 bytes.
    for (Case c : {Case{40, 4, 1}, Case{40, 0, 0}, Case{40, 7, 1}, Case{3, 400, 3}, Case{1, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << c.modules << " modules, " << c.bytes << " bytes");
        FakeNativeProcess process = ProcessWith(c.modules);
        // One slot more than fits, to catch a handle stored past the given size.
        std::vector<DWORD> handles(c.bytes / 4 + 1, 0xDEAD);
        DWORD needed = 0;

        ASSERT_EQ(ListProcessModules(process, kProcess, handles.data(), c.bytes, &needed), TRUE);

        EXPECT_EQ(needed, 4 * c.modules);
        if (c.stored > 0) {
            EXPECT_EQ(handles[0], kImageBase) << "the image comes first";
        }
        if (c.stored > 1) {
            EXPECT_EQ(handles[c.stored - 1], 0x10000000 + 0x10000 * (c.stored - 1));
        }
        EXPECT_EQ(handles[c.stored], 0xDEADu);
    }
}

TEST(ListProcessModules, AnEmptyLoaderListSucceedsWithNoModules)
{
    FakeNativeProcess process = ProcessWith(0);
    DWORD handle = 0xDEAD;
    // A non-zero start shows that the count of 0 was written, not left over.
    DWORD needed = 0x55;

    EXPECT_EQ(ListProcessModules(process, kProcess, &handle, 4, &needed), TRUE);
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(handle, 0xDEADu);

    BYTE entry[MODULE_ENTRY_SIZE];
    SetLastError(0);
    // The environment block still names an image base, but no entry carries it, so the walk ends
    // at the head without a match.
    EXPECT_EQ(FindModuleEntry(process, kProcess, 0, entry), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Each case breaks one step of the walk; both walks then fail with the
// reader's error and ListProcessModules leaves its count unwritten.
TEST(ModuleWalks, FailWhenAStepCannotBeRead)
{
    struct Case {
        const char* name;
        void (*breakIt)(FakeNativeProcess&);
        DWORD error;
    };
    // Unmapping entry 2 lets both walks get through two entries before they fail. The last two
    // cases fail in the query, whose status must arrive as the matching Win32 error.
    const Case cases[] = {
        {"environment block unreadable", [](FakeNativeProcess& p) { p.unmap(p.environmentBlock); }, ERROR_PARTIAL_COPY},
        {"loader data unreadable", [](FakeNativeProcess& p) { p.unmap(kFakeLoaderData); }, ERROR_PARTIAL_COPY},
        {"an entry unreadable", [](FakeNativeProcess& p) { p.unmap(FakeEntryAddress(2)); }, ERROR_PARTIAL_COPY},
        {"query fails", [](FakeNativeProcess& p) { p.basicStatus = STATUS_INVALID_HANDLE; }, ERROR_INVALID_HANDLE},
        {"query denied", [](FakeNativeProcess& p) { p.basicStatus = STATUS_ACCESS_DENIED; }, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNativeProcess process = ProcessWith(5);
        c.breakIt(process);
        // Eight slots for five modules, so a lack of room cannot be what makes the call fail.
        DWORD handles[8] = {};
        DWORD needed = 0x55;
        BYTE entry[MODULE_ENTRY_SIZE];

        SetLastError(0);
        EXPECT_EQ(ListProcessModules(process, kProcess, handles, sizeof handles, &needed), FALSE);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(needed, 0x55u);

        SetLastError(0);
        // Module 4 lies behind the unreadable entry 2; a module ahead of it could be found before
        // the walk gets there.
        EXPECT_EQ(FindModuleEntry(process, kProcess, 0x10000000 + 0x10000 * 4, entry), FALSE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(ModuleWalks, AListThatNeverReturnsToItsHeadEndsWithAFailure)
{
    FakeNativeProcess process = ProcessWith(3);
    // The last entry links back to the second instead of to the head.
    FakeNativeProcess::Put32(process.at(FakeEntryAddress(2)) + 8, FakeEntryAddress(1) + 8);
    DWORD handles[4] = {};
    DWORD needed = 0x55;
    BYTE entry[MODULE_ENTRY_SIZE];

    // The walk would go 0, 1, 2, 1, 2 and so on without meeting the head, so it has to give up by
    // itself.
    EXPECT_EQ(ListProcessModules(process, kProcess, handles, sizeof handles, &needed), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(needed, 0x55u);
    // Handles are stored during the walk, so the array may be partly filled after a failure. The
    // return value decides whether it means anything.
    EXPECT_EQ(handles[0], kImageBase);

    // This base is not in the list, so no match can end the walk early.
    EXPECT_EQ(FindModuleEntry(process, kProcess, 0x12345678, entry), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

TEST(FindModuleEntry, FindsTheImageForModuleZeroAndAnyListedModule)
{
    FakeNativeProcess process = ProcessWith(6);
    BYTE entry[MODULE_ENTRY_SIZE];

    ASSERT_EQ(FindModuleEntry(process, kProcess, 0, entry), TRUE);
    EXPECT_EQ(EntryBase(entry), kImageBase);
    // The whole entry must be copied unchanged, as the name functions need more of it than the
    // base.
    EXPECT_EQ(std::memcmp(entry, process.at(FakeEntryAddress(0)), MODULE_ENTRY_SIZE), 0);

    ASSERT_EQ(FindModuleEntry(process, kProcess, 0x10000000 + 0x10000 * 5, entry), TRUE);
    EXPECT_EQ(std::memcmp(entry, process.at(FakeEntryAddress(5)), MODULE_ENTRY_SIZE), 0);

    SetLastError(0);
    // The list closes properly here, so an unlisted base gives an invalid handle, unlike the
    // invalid data of an endless list.
    EXPECT_EQ(FindModuleEntry(process, kProcess, 0x20000000, entry), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FindModuleEntry, ModuleZeroIsWhateverBaseTheEnvironmentBlockNames)
{
    FakeNativeProcess process;
    // The image base names the third module, so taking the first list entry for module 0 would
    // fail here.
    LayOutModules(process, Modules(3), 0x10000000 + 0x10000 * 2);
    BYTE entry[MODULE_ENTRY_SIZE];

    ASSERT_EQ(FindModuleEntry(process, kProcess, 0, entry), TRUE);
    EXPECT_EQ(EntryBase(entry), 0x10020000u);
}

} // namespace
