/*
 * Checks that the symbol engine can name an address in the running kernel when there is no symbol
 * file to read. The expected address comes from /proc/kallsyms by a separate reader, and the
 * engine must turn it back into the same name. The test runs once with a prefetch before the load
 * and once without, and is skipped where the address cannot be read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/imagehlp/extensions.h"
#include "platform/imagehlp/imagehlp.h"
#include "platform/kernel32/kernel32.h"
#include "tests/imagehlp/KallsymsAddress.h"
#include "tests/imagehlp/ScopedSymbolPath.h"

namespace {

using zx::testing::KallsymsAddress;

// Read at the load itself, or taken from a prefetch (which serves that one
// load: the next reads afresh).
class RunningKernelTest : public ::testing::TestWithParam<bool> {};

TEST_P(RunningKernelTest, KernelImageNamesASystemCallEntry)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to see the kernel's addresses";
    const auto address = KallsymsAddress("__x64_sys_getppid");
    if (address == 0)
        GTEST_SKIP() << "the running kernel lists no __x64_sys_getppid (not an x86-64 kernel?)";
    if (GetParam())
        zx::imagehlp::PrefetchKernelSymbols();

    // No symbol file anywhere: the engine must fall back to the kernel itself.
    zx::testing::ScopedSymbolPath emptyPath;
    ::unsetenv("ZAVEX_SYMBOL_PATH");
    // The engine also looks in the current directory, so the load runs from an empty one. The old
    // directory is put back before the base is checked, so that a failed load does not leave the
    // process in a directory about to be removed.
    char previous[4096];
    ASSERT_TRUE(::getcwd(previous, sizeof previous));
    ASSERT_EQ(::chdir(emptyPath.directory().c_str()), 0);

    const HANDLE process = GetCurrentProcess();
    ASSERT_TRUE(SymInitialize(process, nullptr, FALSE));
    const DWORD base = SymLoadModule(process, nullptr, zx::testing::KernelImagePath().c_str(), nullptr, 0, 0);
    ASSERT_EQ(::chdir(previous), 0);
    ASSERT_NE(base, 0u) << GetLastError();

    IMAGEHLP_MODULE info{};
    info.SizeOfStruct = sizeof info;
    ASSERT_TRUE(SymGetModuleInfo(process, base, &info));
    EXPECT_EQ(info.SymType, SymSym);

    // The name runs on past the end of the struct, so the record needs a larger block: 1,000
    // characters leave 24 bytes for the fields and the terminator.
    std::vector<char> block(1024);
    auto* symbol = reinterpret_cast<PIMAGEHLP_SYMBOL>(block.data());
    symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL);
    symbol->MaxNameLength = 1000;
    // Starts at 1 so that the 0 expected below must have been written by the call.
    DWORD displacement = 1;
    ASSERT_TRUE(SymGetSymFromAddr(process, static_cast<DWORD>(address), &displacement, symbol));
    EXPECT_STREQ(block.data() + offsetof(IMAGEHLP_SYMBOL, Name), "__x64_sys_getppid");
    EXPECT_EQ(displacement, 0u);

    EXPECT_TRUE(SymUnloadModule(process, base));
    EXPECT_TRUE(SymCleanup(process));
}

INSTANTIATE_TEST_SUITE_P(ReadAtTheLoadOrPrefetched, RunningKernelTest, ::testing::Bool());

} // namespace
