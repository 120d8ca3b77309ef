#include "trace/LoadServiceNames.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/CZavexGuiApp.h"
#include "platform/imagehlp/imagehlp.h"
#include "platform/user32/extensions.h"
#include "platform/windows.h"
#include "tests/imagehlp/ScopedSymbolPath.h"
#include "tests/trace_names/FakeServiceTableDevice.h"

namespace {

using zx::testing::SymbolFileText;
using zx::testing::TestSymbol;

constexpr const char* kWarning =
    "Warning: cannot find debug information file for ntoskrnl.exe (ntoskrnl.dbg), generating function "
    "symbols from export table. Some function names may lose.";

class LoadServiceNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("ZAVEX_DISPLAY", "headless", 1);
        // The name must be registered before CreateFileA can open it.
        zx::iomgr::RegisterInProcessDevice("ZXNAMES", m_device);
        m_app.m_hDevice = CreateFileA("\\\\.\\ZXNAMES", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(m_app.m_hDevice, INVALID_HANDLE_VALUE);
        // Taking the boxes also clears them, so each test sees only those its own load shows.
        zx::user32::TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        CloseHandle(m_app.m_hDevice);
        m_app.m_hDevice = nullptr;
        zx::iomgr::UnregisterInProcessDevice("ZXNAMES");
    }

    void kernelSymbols(const std::string& kind, const std::vector<TestSymbol>& symbols)
    {
        m_symbols.write("ntoskrnl.sym", SymbolFileText(kind, symbols));
    }

    // Every path that starts the engine must end it: a fresh start succeeds.
    static bool symbolEngineWasEnded()
    {
        // Starting fails while a session for this process is open, so success means the load
        // closed its own. The cleanup below ends this trial session, or the next test's load could
        // not start the engine.
        if (!SymInitialize(GetCurrentProcess(), nullptr, FALSE))
            return false;
        SymCleanup(GetCurrentProcess());
        return true;
    }

    CZavexGuiApp m_app;
    std::shared_ptr<zx::testing::FakeServiceTableDevice> m_device =
        std::make_shared<zx::testing::FakeServiceTableDevice>();
    zx::testing::ScopedSymbolPath m_symbols;
    ServiceAddressTable m_serviceAddresses;
    FunctionNameTable m_functionNames;
};

// With no addresses in the reply, the single request can still be checked: no input and a fixed
// output buffer of 2048 bytes.
TEST_F(LoadServiceNamesTest, AsksTheDriverOnceForItsServiceTable)
{
    kernelSymbols("sym", {});
    m_device->answer({});
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), 0);
    EXPECT_EQ(m_device->requests, 1);
    EXPECT_EQ(m_device->lastCode, IOCTL_ZAVEX_GET_SERVICE_TABLE);
    EXPECT_EQ(m_device->lastInputSize, 0u);
    EXPECT_EQ(m_device->lastOutputSize, 2048u);
}

// The symbols have 64-bit addresses and the service table holds only the low 32 bits, so
// 0x81000110 must match 0xffffffff81000100. It lies 0x10 = 16 bytes after NtSecond and gets that
// name; 0x81000111 lies 17 after and gets none.
TEST_F(LoadServiceNamesTest, NamesAddressesAtMost16BytesAfterASymbol)
{
    kernelSymbols("sym", {{0xffffffff81000000, "NtFirst"}, {0xffffffff81000100, "NtSecond"}});
    m_device->answer({
        0x81000000, // call 0: at the symbol
        0x81000110, // call 1: 16 bytes after
        0x81000111, // call 2: 17 bytes after, right after a named one
        0x80000000, // call 3: below every symbol, the lookup fails
        0x00000000, // call 4: no function
        0x81000110, // call 5: shares call 1's address
    });
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), 0);

    // The address table keeps each call, named or not; the name table is keyed by address, so
    // calls 1 and 5 share one entry.
    const ServiceAddressTable expectedAddresses{{0, 0x81000000}, {1, 0x81000110}, {2, 0x81000111},
                                                {3, 0x80000000}, {4, 0x00000000}, {5, 0x81000110}};
    EXPECT_EQ(m_serviceAddresses, expectedAddresses);
    const FunctionNameTable expectedNames{{0x81000000, "NtFirst"}, {0x81000110, "NtSecond"}};
    EXPECT_EQ(m_functionNames, expectedNames);
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
    EXPECT_TRUE(symbolEngineWasEnded());
}

// The address lies 4 bytes after the symbol, inside the 16-byte limit, so a missing name can only
// come from the symbol kind. The tables are not reset between kinds, and each round needs the
// engine ended by the round before.
TEST_F(LoadServiceNamesTest, WarnsOnlyWhenThereAreExportsOrNothing)
{
    const struct {
        const char* kind;
        bool warns;
    } kinds[] = {{"none", true}, {"export", true}, {"coff", false},    {"cv", false},
                 {"pdb", false}, {"sym", false},   {"deferred", false}};
    for (const auto& [kind, warns] : kinds) {
        kernelSymbols(kind, {{0x81000000, "NtFirst"}});
        m_device->answer({0x81000004});
        EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), 0) << kind;
        const auto shown = zx::user32::TakeShownMessageBoxes();
        EXPECT_EQ(shown, warns ? std::vector<std::string>{kWarning} : std::vector<std::string>{}) << kind;
        // Export names still name what lies close enough; a kind without
        // symbols names nothing.
        const FunctionNameTable expected =
            std::string(kind) == "none" ? FunctionNameTable{} : FunctionNameTable{{0x81000004, "NtFirst"}};
        EXPECT_EQ(m_functionNames, expected) << kind;
    }
}

// An empty table is no shortcut: the stale name goes, and the warning for export symbols proves
// that the symbols were still loaded.
TEST_F(LoadServiceNamesTest, CountZeroStillEmptiesTheNamesAndLoadsTheSymbols)
{
    kernelSymbols("export", {{0x81000000, "NtFirst"}});
    m_device->answer({});
    m_functionNames[0x12345678] = "Stale";
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), 0);
    EXPECT_TRUE(m_serviceAddresses.empty());
    EXPECT_TRUE(m_functionNames.empty());
    EXPECT_EQ(zx::user32::TakeShownMessageBoxes(), std::vector<std::string>{kWarning});
    EXPECT_TRUE(symbolEngineWasEnded());
}

// The reply covers calls 0 and 1 only. Call 0 changes from 0x11111111 to 0x81000100, call 1 is
// added, and call 700 keeps its old address. Names are not merged like this: both old ones go.
TEST_F(LoadServiceNamesTest, OverwritesGivenCallNumbersKeepsOthersAndReplacesAllNames)
{
    kernelSymbols("pdb", {{0x81000000, "NtFirst"}, {0x81000100, "NtSecond"}});
    m_serviceAddresses = {{0, 0x11111111}, {700, 0x81000000}};
    m_functionNames = {{0x11111111, "Old"}, {0x22222222, "Older"}};
    m_device->answer({0x81000100, 0x81000000});
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), 0);

    const ServiceAddressTable expectedAddresses{{0, 0x81000100}, {1, 0x81000000}, {700, 0x81000000}};
    EXPECT_EQ(m_serviceAddresses, expectedAddresses);
    const FunctionNameTable expectedNames{{0x81000100, "NtSecond"}, {0x81000000, "NtFirst"}};
    EXPECT_EQ(m_functionNames, expectedNames);
}

TEST_F(LoadServiceNamesTest, FailedDriverRequestChangesNothingAndWarnsOfNothing)
{
    // This kind would bring up the warning if the symbols were loaded, so the empty box list below
    // shows that the load stopped at the driver.
    kernelSymbols("none", {});
    m_device->fail(ERROR_INVALID_FUNCTION);
    m_serviceAddresses = {{3, 0x81000000}};
    m_functionNames = {{0x81000000, "Kept"}};
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), -1);
    EXPECT_EQ(m_serviceAddresses, (ServiceAddressTable{{3, 0x81000000}}));
    EXPECT_EQ(m_functionNames, (FunctionNameTable{{0x81000000, "Kept"}}));
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

// Clearing the handle gives the same outcome as a driver error: -1, with the old name kept.
TEST_F(LoadServiceNamesTest, NoDeviceIsAFailedRequest)
{
    CloseHandle(m_app.m_hDevice);
    m_app.m_hDevice = nullptr;
    m_functionNames = {{0x81000000, "Kept"}};
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), -1);
    EXPECT_TRUE(m_serviceAddresses.empty());
    EXPECT_EQ(m_functionNames.size(), 1u);
}

TEST_F(LoadServiceNamesTest, SymbolsThatCannotBeLoadedLeaveNamesEmpty)
{
    m_symbols.write("ntoskrnl.sym", "zavex-symbols 1\nkind sym\nmodule ntoskrnl.exe\nnot a symbol\n");
    m_device->answer({0x81000000});
    m_functionNames = {{0x81000000, "Stale"}};
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), -1);
    EXPECT_EQ(m_serviceAddresses, (ServiceAddressTable{{0, 0x81000000}}));
    EXPECT_TRUE(m_functionNames.empty());
    // The loader names the file the engine could not use, in a box of the
    // application's own; nothing else is shown.
    const std::vector<zx::user32::ShownMessageBox> expected{
        {"Zavex", "Warning: the symbol file " + m_symbols.directory() +
                      "/ntoskrnl.sym was skipped: line 4: expected \"ADDRESS TYPE NAME\". Functions stay unnamed."}};
    EXPECT_EQ(zx::user32::TakeShownMessageBoxesWithCaptions(), expected);
    EXPECT_TRUE(symbolEngineWasEnded());
}

TEST_F(LoadServiceNamesTest, EngineThatCannotStartLeavesNamesEmptyAndOthersSessionAlone)
{
    kernelSymbols("sym", {{0x81000000, "NtFirst"}});
    m_device->answer({0x81000000});
    // A session already open for this process makes the start fail.
    ASSERT_TRUE(SymInitialize(GetCurrentProcess(), nullptr, FALSE));
    // The stale name must go even though the engine never starts; otherwise old names would sit
    // beside new addresses.
    m_functionNames = {{0x81000000, "Stale"}};
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), -1);
    EXPECT_EQ(m_serviceAddresses, (ServiceAddressTable{{0, 0x81000000}}));
    EXPECT_TRUE(m_functionNames.empty());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
    // This succeeds only if the session opened above is still there, so the load must not clean up
    // after a failed start.
    EXPECT_TRUE(SymCleanup(GetCurrentProcess())) << "ended a session it did not start";
}

// After the 2-byte count, 2048 bytes leave 2046 for entries of 4 bytes, which makes 511 whole
// entries, calls 0 to 510. The claimed count of 0xFFFF, or 65535, must not carry the reading past
// the buffer.
TEST_F(LoadServiceNamesTest, CountIsBoundedByTheReplyBuffer)
{
    kernelSymbols("sym", {{0x81000000, "NtFirst"}});
    // The count claims more entries than 2,048 bytes can hold.
    std::vector<BYTE> reply(4096, 0);
    reply[0] = 0xFF;
    reply[1] = 0xFF;
    // Entries start at offset 2, right after the count. Setting just the highest byte makes them
    // all the same address, so a single name is expected.
    for (std::size_t at = 2; at + 4 <= reply.size(); at += 4)
        reply[at + 3] = 0x81; // 0x81000000 little-endian
    m_device->answerRaw(reply);
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), 0);
    EXPECT_EQ(m_serviceAddresses.size(), 511u);
    EXPECT_EQ(m_serviceAddresses.rbegin()->first, 510);
    EXPECT_EQ(m_functionNames, (FunctionNameTable{{0x81000000, "NtFirst"}}));
}

// Six bytes hold the count and one address. Calls 1 and 2 must read as 0, so the part of the
// buffer the driver did not fill has to be zero, not leftover data.
TEST_F(LoadServiceNamesTest, ShortReplyReadsAsNoFunction)
{
    kernelSymbols("sym", {{0x81000000, "NtFirst"}});
    // The count says three, the driver wrote one address.
    m_device->answerRaw({3, 0, 0x00, 0x00, 0x00, 0x81});
    EXPECT_EQ(LoadServiceNames(m_serviceAddresses, m_functionNames), 0);
    EXPECT_EQ(m_serviceAddresses, (ServiceAddressTable{{0, 0x81000000}, {1, 0}, {2, 0}}));
    EXPECT_EQ(m_functionNames, (FunctionNameTable{{0x81000000, "NtFirst"}}));
}

} // namespace
