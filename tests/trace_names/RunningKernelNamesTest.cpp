/*
 * Checks that LoadServiceNames can name an address from the running kernel when no symbol file is
 * to be found. The address of one system call is looked up, handed back through the fake driver,
 * and must return with its own name. The test skips itself without root or without that symbol.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CZavexGuiApp.h"
#include "platform/user32/extensions.h"
#include "platform/windows.h"
#include "tests/imagehlp/KallsymsAddress.h"
#include "tests/imagehlp/ScopedSymbolPath.h"
#include "tests/trace_names/FakeServiceTableDevice.h"
#include "trace/LoadServiceNames.h"

namespace {

using zx::testing::KallsymsAddress;

// The running kernel names a service table entry, with no symbol file
// anywhere and no warning.
TEST(RunningKernelNamesTest, NamesTheRealGetppidEntry)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to see the kernel's addresses";
    // Service table entries are 32 bits wide, so only the low half of the kernel address is kept.
    const auto address = static_cast<DWORD>(KallsymsAddress("__x64_sys_getppid"));
    if (address == 0)
        GTEST_SKIP() << "the running kernel lists no __x64_sys_getppid (not an x86-64 kernel?)";

    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    // Provides an empty directory to work in. The path variable is unset after this, and the
    // working directory moved there, so neither leads to a symbol file.
    zx::testing::ScopedSymbolPath emptyPath;
    ::unsetenv("ZAVEX_SYMBOL_PATH");
    char previous[4096];
    ASSERT_TRUE(::getcwd(previous, sizeof previous));
    ASSERT_EQ(::chdir(emptyPath.directory().c_str()), 0);

    auto device = std::make_shared<zx::testing::FakeServiceTableDevice>();
    // Call 0 has address 0 and must add no name.
    device->answer({0, address});
    zx::iomgr::RegisterInProcessDevice("ZXKERNELNAMES", device);
    CZavexGuiApp app;
    app.m_hDevice = CreateFileA("\\\\.\\ZXKERNELNAMES", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(app.m_hDevice, INVALID_HANDLE_VALUE);
    zx::user32::TakeShownMessageBoxes();

    ServiceAddressTable serviceAddresses;
    FunctionNameTable functionNames;
    const int result = LoadServiceNames(serviceAddresses, functionNames);
    // The directory and device are put back before the results are checked.
    ASSERT_EQ(::chdir(previous), 0);
    CloseHandle(app.m_hDevice);
    app.m_hDevice = nullptr;
    zx::iomgr::UnregisterInProcessDevice("ZXKERNELNAMES");

    EXPECT_EQ(result, 0);
    EXPECT_EQ(functionNames, (FunctionNameTable{{address, "__x64_sys_getppid"}}));
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

} // namespace
