/*
 * Drives the symbol engine through its public calls, mostly on small symbol files that the tests
 * write themselves. The fixture opens a session for the current process, loadKernel writes a file
 * to the search path and loads the kernel image from it, and lookups fill a SymbolBlock that the
 * test then inspects. The session, the environment variable and the current directory outlive a
 * single call, so the order of steps matters: a loaded image must be unloaded before it is loaded
 * again, and a changed directory is put back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/imagehlp/imagehlp.h"
#include "platform/imagehlp/extensions.h"
#include "platform/kernel32/kernel32.h"
#include "tests/imagehlp/ScopedSymbolPath.h"

namespace {

using zx::testing::KernelImagePath;
using zx::testing::ScopedSymbolPath;
using zx::testing::SymbolFileText;

// The caller's record as the system allocates it: one block of 1,024 bytes.
class SymbolBlock {
public:
    // The fill is a non-zero byte, so a missing terminator or a write beyond the name shows up in
    // the checks.
    explicit SymbolBlock(DWORD maxNameLength = 1000) : m_bytes(1024, '\x7f')
    {
        // The caller must set both fields before a lookup: the engine checks the size and cuts the
        // name to the given length.
        record()->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL);
        record()->MaxNameLength = maxNameLength;
    }
    PIMAGEHLP_SYMBOL record() { return reinterpret_cast<PIMAGEHLP_SYMBOL>(m_bytes.data()); }
    // Reads up to the first zero byte, so it is meant for use after a lookup that succeeded.
    std::string name() const { return m_bytes.data() + offsetof(IMAGEHLP_SYMBOL, Name); }
    // The name fills bytes 0 to length - 1 and its terminator sits at length, so this is the first
    // byte the engine must not touch. For "short" that is byte 6.
    char byteAfterName(std::size_t length) const { return m_bytes[offsetof(IMAGEHLP_SYMBOL, Name) + length + 1]; }

private:
    std::vector<char> m_bytes;
};

class SymbolEngineTest : public ::testing::Test {
protected:
    // m_path is a member, so it is built before SetUp and destroyed after TearDown; the search
    // path is in place for the whole session.
    void SetUp() override { ASSERT_TRUE(SymInitialize(GetCurrentProcess(), nullptr, FALSE)); }
    void TearDown() override { SymCleanup(GetCurrentProcess()); }

    // Replaces any earlier ntoskrnl.sym in the directory. A base of 0 is passed, so the engine
    // derives it from the file's symbols: 0xffffffff81000000 gives 0x81000000. A result of 0 means
    // that the load failed.
    DWORD loadKernel(const std::string& kind, const std::vector<zx::testing::TestSymbol>& symbols)
    {
        m_path.write("ntoskrnl.sym", SymbolFileText(kind, symbols));
        return SymLoadModule(GetCurrentProcess(), nullptr, KernelImagePath().c_str(), nullptr, 0, 0);
    }

    SYM_TYPE kindOf(DWORD base)
    {
        // The size must be set before the call, as the engine refuses a record of another size.
        IMAGEHLP_MODULE info{};
        info.SizeOfStruct = sizeof info;
        EXPECT_TRUE(SymGetModuleInfo(GetCurrentProcess(), base, &info));
        return info.SymType;
    }

    ScopedSymbolPath m_path;
};

TEST_F(SymbolEngineTest, NearestSymbolAtOrBelowWithDisplacement)
{
    // The three symbols lie 0x100 apart. 0x81000111 falls between the second and the third and
    // gives second + 17, while 0x810001ff is the last address that still belongs to the second.
    // Addresses past the last symbol are answered by it, and those below the first fail.
    const DWORD base = loadKernel(
        "sym", {{0xffffffff81000000, "first"}, {0xffffffff81000100, "second"}, {0xffffffff81000200, "third"}});
    ASSERT_EQ(base, 0x81000000u);
    const struct {
        DWORD address;
        const char* name; // null: the lookup fails
        DWORD displacement;
    } cases[] = {
        {0x81000100, "second", 0}, {0x81000110, "second", 16}, {0x81000111, "second", 17}, {0x810001ff, "second", 0xff},
        {0x81000000, "first", 0},  {0x81000210, "third", 16},  {0x80ffffff, nullptr, 0},   {0x00000000, nullptr, 0},
    };
    for (const auto& c : cases) {
        SymbolBlock block;
        // A value that no case expects, so a displacement the call did not write is noticed.
        DWORD displacement = 0xdead;
        const BOOL found = SymGetSymFromAddr(GetCurrentProcess(), c.address, &displacement, block.record());
        if (c.name == nullptr) {
            EXPECT_FALSE(found) << std::hex << c.address;
            EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
            continue;
        }
        ASSERT_TRUE(found) << std::hex << c.address;
        EXPECT_EQ(block.name(), c.name);
        EXPECT_EQ(displacement, c.displacement) << std::hex << c.address;
        // The record holds the symbol's own address, not the one asked for: 0x81000110 with
        // displacement 16 gives 0x81000100.
        EXPECT_EQ(block.record()->Address, c.address - c.displacement);
    }
}

TEST_F(SymbolEngineTest, AddressesMatchOnTheirLow32Bits)
{
    // Only the low halves of the kernel's 64-bit addresses reach the system.
    ASSERT_EQ(loadKernel("sym", {{0xffffffff813a7c80, "__x64_sys_getppid"}}), 0x813a7c80u);
    SymbolBlock block;
    DWORD displacement = 1;
    ASSERT_TRUE(SymGetSymFromAddr(GetCurrentProcess(), 0x813a7c80, &displacement, block.record()));
    EXPECT_EQ(block.name(), "__x64_sys_getppid");
    EXPECT_EQ(displacement, 0u);
}

TEST_F(SymbolEngineTest, NamesLongerThanTheRoomAreCut)
{
    // Longer than the largest room tried below, so the cut happens at both 1,000 and 5 characters.
    const std::string longName(1500, 'n');
    ASSERT_NE(loadKernel("sym", {{0x81000000, longName}, {0x81000100, "short"}}), 0u);
    // MaxNameLength does not count the terminator: room for 5 gives five letters and a zero after
    // them, and room for 0 gives just the zero. The lookup succeeds even when the name is cut.
    const struct {
        DWORD maxNameLength;
        DWORD address;
        std::string expected;
    } cases[] = {
        {1000, 0x81000000, std::string(1000, 'n')},
        {5, 0x81000000, "nnnnn"},
        {5, 0x81000100, "short"},
        {0, 0x81000100, ""},
    };
    for (const auto& c : cases) {
        SymbolBlock block(c.maxNameLength);
        // The displacement is optional; a null pointer is accepted.
        ASSERT_TRUE(SymGetSymFromAddr(GetCurrentProcess(), c.address, nullptr, block.record()));
        EXPECT_EQ(block.name(), c.expected);
        EXPECT_EQ(block.byteAfterName(c.expected.size()), '\x7f') << "wrote past the terminator";
    }
}

TEST_F(SymbolEngineTest, ModuleInfoGivesTheKindOfTheFile)
{
    for (const auto& [kind, type] : std::vector<std::pair<std::string, SYM_TYPE>>{{"none", SymNone},
                                                                                  {"export", SymExport},
                                                                                  {"coff", SymCoff},
                                                                                  {"cv", SymCv},
                                                                                  {"pdb", SymPdb},
                                                                                  {"sym", SymSym},
                                                                                  {"deferred", SymDeferred}}) {
        const DWORD base = loadKernel(kind, {{0x81234000, "name"}});
        ASSERT_NE(base, 0u) << kind;
        EXPECT_EQ(kindOf(base), type) << kind;
        // Without this the next round would fail, because the same image cannot be loaded twice in
        // one session.
        ASSERT_TRUE(SymUnloadModule(GetCurrentProcess(), base));
    }
}

TEST_F(SymbolEngineTest, ModuleInfoDescribesTheModule)
{
    const DWORD base = loadKernel("export", {{0x81234000, "a"}, {0x81235000, "b"}});
    IMAGEHLP_MODULE info;
    // Filled with a non-zero pattern so that the fields checked below must come from the call.
    std::memset(&info, 0x55, sizeof info);
    info.SizeOfStruct = sizeof info;
    // An address inside the module finds it, not just its base. Here base + 0x1004 is 0x81235004,
    // four bytes past the start of the last symbol.
    ASSERT_TRUE(SymGetModuleInfo(GetCurrentProcess(), base + 0x1004, &info));
    EXPECT_EQ(info.BaseOfImage, 0x81234000u);
    EXPECT_EQ(info.NumSyms, 2u);
    EXPECT_STREQ(info.ModuleName, "ntoskrnl");
    EXPECT_EQ(info.ImageName, KernelImagePath());
    EXPECT_EQ(std::string(info.LoadedImageName), m_path.directory() + "/ntoskrnl.sym");

    info.SizeOfStruct = 100;
    EXPECT_FALSE(SymGetModuleInfo(GetCurrentProcess(), base, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    info.SizeOfStruct = sizeof info;
    // One byte below the base belongs to no module.
    EXPECT_FALSE(SymGetModuleInfo(GetCurrentProcess(), base - 1, &info));
}

TEST_F(SymbolEngineTest, NoneKindLoadsAModuleWithoutSymbols)
{
    // A file of this kind is still a successful load with a usable base; it is the lookups that
    // fail.
    const DWORD base = loadKernel("none", {});
    ASSERT_NE(base, 0u);
    EXPECT_EQ(kindOf(base), SymNone);
    SymbolBlock block;
    EXPECT_FALSE(SymGetSymFromAddr(GetCurrentProcess(), base + 0x10, nullptr, block.record()));
}

TEST_F(SymbolEngineTest, GivenBaseMovesTheSymbols)
{
    // With a base given, each symbol keeps its distance from the first one: entry lies 0x40 after
    // start and so moves to 0x10000040. Asking for 0x10000044 then finds it with displacement 4.
    m_path.write("driver.sym", SymbolFileText("pdb", {{0x81000000, "start"}, {0x81000040, "entry"}}, "driver.sys"));
    ASSERT_EQ(SymLoadModule(GetCurrentProcess(), nullptr, "driver.sys", nullptr, 0x10000000, 0), 0x10000000u);
    SymbolBlock block;
    DWORD displacement = 0;
    ASSERT_TRUE(SymGetSymFromAddr(GetCurrentProcess(), 0x10000044, &displacement, block.record()));
    EXPECT_EQ(block.name(), "entry");
    EXPECT_EQ(displacement, 4u);
    EXPECT_EQ(block.record()->Address, 0x10000040u);
}

TEST_F(SymbolEngineTest, LoadFailures)
{
    // The table below keeps pointers into this string, so it must live as long as the loop.
    const std::string image = KernelImagePath();
    const struct {
        const char* fileText; // null: no file at all
        const char* imageName;
        DWORD error;
        const char* reason; // why the file found was skipped; null: none was
    } cases[] = {
        {nullptr, "elsewhere\\other.exe", ERROR_FILE_NOT_FOUND, nullptr},
        // ntoskrnl.exe outside the system directory is not the running kernel.
        {nullptr, "/tmp\\ntoskrnl.exe", ERROR_FILE_NOT_FOUND, nullptr},
        // A file that is found but broken fails: no other source stands in,
        // and the engine keeps which file and why for its caller to tell.
        {"zavex-symbols 1\nkind sym\nmodule ntoskrnl.exe\nbroken line\n", image.c_str(), ERROR_BAD_FORMAT,
         "line 4: expected \"ADDRESS TYPE NAME\""},
        {"zavex-symbols 1\nkind sym\nmodule hal.dll\n81000000 T x\n", image.c_str(), ERROR_BAD_FORMAT,
         "it describes hal.dll, not ntoskrnl.exe"},
        {"", image.c_str(), ERROR_BAD_FORMAT, "not a symbol file (expected \"zavex-symbols 1\")"},
        {nullptr, "", ERROR_INVALID_PARAMETER, nullptr},
        {nullptr, nullptr, ERROR_INVALID_PARAMETER, nullptr},
    };
    const std::string file = m_path.directory() + "/ntoskrnl.sym";
    for (const auto& c : cases) {
        // Streaming a null character pointer into a message is not allowed, so the null case gets
        // a printable name.
        const char* what = c.imageName ? c.imageName : "(null)";
        if (c.fileText)
            m_path.write("ntoskrnl.sym", c.fileText);
        // Clears the code left by the case before, so that the error checked is the one this load
        // set.
        SetLastError(0);
        EXPECT_EQ(SymLoadModule(GetCurrentProcess(), nullptr, c.imageName, nullptr, 0, 0), 0u) << what;
        EXPECT_EQ(GetLastError(), c.error) << what;
        const auto skipped = zx::imagehlp::LastSkippedSymbolFile(GetCurrentProcess());
        if (c.reason) {
            ASSERT_TRUE(skipped) << what;
            EXPECT_EQ(skipped->path, file) << what;
            EXPECT_EQ(skipped->reason, c.reason) << what;
        } else {
            EXPECT_FALSE(skipped) << what;
        }
        // The cases with no file text rely on the file being gone. Where none was written, the
        // call simply fails and its result is not used.
        std::remove(file.c_str());
    }
    // The next load that finds a good file leaves nothing skipped behind.
    m_path.write("ntoskrnl.sym", "");
    // First leaves a skipped file on record, so that the check after the good load shows it being
    // cleared.
    ASSERT_EQ(SymLoadModule(GetCurrentProcess(), nullptr, image.c_str(), nullptr, 0, 0), 0u);
    ASSERT_TRUE(zx::imagehlp::LastSkippedSymbolFile(GetCurrentProcess()));
    m_path.write("ntoskrnl.sym", SymbolFileText("sym", {{0x81000000, "NtFirst"}}));
    EXPECT_NE(SymLoadModule(GetCurrentProcess(), nullptr, image.c_str(), nullptr, 0, 0), 0u);
    EXPECT_FALSE(zx::imagehlp::LastSkippedSymbolFile(GetCurrentProcess()));
}

TEST_F(SymbolEngineTest, FirstDirectoryOnThePathWinsAndCurrentDirectoryComesLast)
{
    // Each of these objects points the search variable at its own directory and restores the
    // earlier value when destroyed. They go in reverse order, so the fixture's value is the last
    // one put back.
    ScopedSymbolPath first;
    ScopedSymbolPath second;
    // Directories on the path are separated by colons and tried from left to right.
    const std::string both = first.directory() + ":" + second.directory();
    ::setenv("ZAVEX_SYMBOL_PATH", both.c_str(), 1);
    first.write("ntoskrnl.sym", SymbolFileText("export", {{0x81000000, "from_first"}}));
    second.write("ntoskrnl.sym", SymbolFileText("pdb", {{0x81000000, "from_second"}}));
    // This directory is not on the path set above; it is reached only by becoming the current
    // directory.
    m_path.write("ntoskrnl.sym", SymbolFileText("cv", {{0x81000000, "from_current"}}));

    char previous[4096];
    ASSERT_TRUE(::getcwd(previous, sizeof previous));
    ASSERT_EQ(::chdir(m_path.directory().c_str()), 0);
    // Unloads after each lookup, so the next call has to search for the file again. The name can
    // still be read after that because the lookup copied it into the block.
    auto lookUp = [] {
        const DWORD base = SymLoadModule(GetCurrentProcess(), nullptr, KernelImagePath().c_str(), nullptr, 0, 0);
        SymbolBlock block;
        const BOOL found = SymGetSymFromAddr(GetCurrentProcess(), 0x81000000, nullptr, block.record());
        SymUnloadModule(GetCurrentProcess(), base);
        return found ? block.name() : std::string("<none>");
    };
    EXPECT_EQ(lookUp(), "from_first");
    // Taking away the winning file uncovers the next place in the order.
    std::remove((first.directory() + "/ntoskrnl.sym").c_str());
    EXPECT_EQ(lookUp(), "from_second");
    ::unsetenv("ZAVEX_SYMBOL_PATH");
    EXPECT_EQ(lookUp(), "from_current");
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(SymbolEngineTest, TheSystemDirectorysKernelLoadsWithoutAnyFile)
{
    ::unsetenv("ZAVEX_SYMBOL_PATH");
    char previous[4096];
    ASSERT_TRUE(::getcwd(previous, sizeof previous));
    // The fixture wrote no file here, so the current directory has nothing to offer either.
    ASSERT_EQ(::chdir(m_path.directory().c_str()), 0);
    // The running kernel's own list: full symbols, or none when its
    // addresses are hidden from this user.
    const DWORD base = SymLoadModule(GetCurrentProcess(), nullptr, KernelImagePath().c_str(), nullptr, 0, 0);
    // Put back before the checks, since an ASSERT that fails returns at once and would leave the
    // process in the temporary directory.
    ASSERT_EQ(::chdir(previous), 0);
    ASSERT_NE(base, 0u);
    const SYM_TYPE kind = kindOf(base);
    EXPECT_TRUE(kind == SymSym || kind == SymNone) << kind;
}

TEST_F(SymbolEngineTest, SessionLifecycle)
{
    const HANDLE process = GetCurrentProcess();
    EXPECT_FALSE(SymInitialize(process, nullptr, FALSE)) << "already initialised";
    const DWORD base = loadKernel("sym", {{0x81000000, "a"}});
    ASSERT_NE(base, 0u);
    EXPECT_EQ(SymLoadModule(process, nullptr, KernelImagePath().c_str(), nullptr, 0, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Unloading wants the exact base, whereas a lookup or a module query accepts addresses inside
    // the module.
    EXPECT_FALSE(SymUnloadModule(process, base + 1));
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);

    SymbolBlock block;
    // A size smaller than the real record is refused before any lookup, even though the module is
    // loaded and the address is good.
    block.record()->SizeOfStruct = 20;
    EXPECT_FALSE(SymGetSymFromAddr(process, base, nullptr, block.record()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SymGetSymFromAddr(process, base, nullptr, nullptr));

    ASSERT_TRUE(SymUnloadModule(process, base));
    SymbolBlock fresh;
    // A second block is used because the first one still carries the wrong size.
    EXPECT_FALSE(SymGetSymFromAddr(process, base, nullptr, fresh.record())) << "unloaded symbols still answer";

    ASSERT_TRUE(SymCleanup(process));
    EXPECT_FALSE(SymCleanup(process));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // After the clean-up the handle has no session, so a load fails on the handle and not on the
    // image.
    EXPECT_EQ(SymLoadModule(process, nullptr, KernelImagePath().c_str(), nullptr, 0, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // TRUE asks the engine to load the modules of the process by itself, which it does not
    // support. The refusal leaves no session behind, so the next call can open one.
    EXPECT_FALSE(SymInitialize(process, nullptr, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // A cleaned-up session starts afresh.
    ASSERT_TRUE(SymInitialize(process, nullptr, FALSE));
    // The session is left open for TearDown to close. The load also shows that the old module list
    // did not survive.
    EXPECT_NE(loadKernel("sym", {{0x81000000, "a"}}), 0u);
}

TEST_F(SymbolEngineTest, CallersSearchPathComesFirst)
{
    // Building this object also points the search variable at its directory. The variable is set
    // back to the fixture's directory before the load, so "from_caller" can come only from the
    // path given to SymInitialize.
    ScopedSymbolPath own;
    own.write("ntoskrnl.sym", SymbolFileText("coff", {{0x81000000, "from_caller"}}));
    m_path.write("ntoskrnl.sym", SymbolFileText("sym", {{0x81000000, "from_environment"}}));
    // An arbitrary value is enough here: the engine uses the handle to tell sessions apart.
    const HANDLE other = reinterpret_cast<HANDLE>(0x1234);
    ASSERT_TRUE(SymInitialize(other, own.directory().c_str(), FALSE));
    ::setenv("ZAVEX_SYMBOL_PATH", m_path.directory().c_str(), 1);
    const DWORD base = SymLoadModule(other, nullptr, KernelImagePath().c_str(), nullptr, 0, 0);
    SymbolBlock block;
    ASSERT_TRUE(SymGetSymFromAddr(other, base, nullptr, block.record()));
    EXPECT_EQ(block.name(), "from_caller");
    // Sessions are apart: the current process's has nothing loaded.
    SymbolBlock mine;
    EXPECT_FALSE(SymGetSymFromAddr(GetCurrentProcess(), base, nullptr, mine.record()));
    // TearDown closes only the current process's session, so this one is closed here.
    EXPECT_TRUE(SymCleanup(other));
}

} // namespace
