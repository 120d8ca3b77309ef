// The service table and program lifetimes on the running kernel: needs root
// to see kernel addresses and to load programs.
#include "zavexsys/ebpf/EbpfEngine.h"
#include "zavexsys/ebpf/KernelNumbering.h"
#include "zavexsys/ebpf/LoadedCapture.h"
#include "zavexsys/ebpf/SyscallNumbering.h"

#include <gtest/gtest.h>

#include <bpf/bpf.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace zavexsys::ebpf {
namespace {

std::string ReadKallsyms()
{
    std::ifstream file("/proc/kallsyms");
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

class RunningKernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "kernel addresses and BPF need root";
        m_kallsyms = ReadKallsyms();
    }
    std::string m_kallsyms;
};

TEST_F(RunningKernelTest, ServiceTableEntryOfGetppidIsItsEntryFunction)
{
    const auto address = FindKernelSymbol(m_kallsyms, std::string(EntryFunctionPrefix()) + "sys_getppid");
    ASSERT_TRUE(address.has_value());
    const auto table = EbpfEngine().serviceTable();
    ASSERT_GT(table.size(), static_cast<std::size_t>(SYS_getppid));
    EXPECT_LE(table.size(), kMaxServiceTableEntries);
    // Table entries are 32 bits wide, so the 64-bit address is compared by its low half:
    // 0xffffffff813a7c80 would be 0x813a7c80.
    EXPECT_EQ(table[SYS_getppid], static_cast<std::uint32_t>(*address));
}

// Where both numberings name a call, they must agree: this checks the header
// fallback (and its renamed entries) against the kernel's own numbering.
TEST_F(RunningKernelTest, HeaderNumberingAgreesWithTheKernelsOwn)
{
    const auto kernel = ReadKernelNumbering(m_kallsyms);
    if (!kernel)
        GTEST_SKIP() << "this kernel's call table cannot be read here";
    const auto fromKernel = BuildServiceTable(*kernel, m_kallsyms);
    const auto headerNumbering = NumberingFromHeaderNames(BuildHeaderSyscallNames(), EntryFunctionPrefix());
    const auto fromHeaders = BuildServiceTable(headerNumbering, m_kallsyms);
    std::size_t compared = 0;
    for (const auto& entry : headerNumbering) {
        // A number past the end of either table cannot be looked up, and 0 on the kernel's side
        // means that no function is named there. A 0 on the headers' side alone is not skipped: it
        // fails as a disagreement.
        if (entry.number >= std::min(fromKernel.size(), fromHeaders.size()) || fromKernel[entry.number] == 0)
            continue;
        ++compared;
        EXPECT_EQ(fromHeaders[entry.number], fromKernel[entry.number])
            << "call " << entry.number << " " << entry.function;
    }
    // Without this the test would pass with every entry skipped; on x86-64 it asks for more than
    // 110 compared calls.
    EXPECT_GT(compared, static_cast<std::size_t>(SYS_getppid));
}

TEST_F(RunningKernelTest, NoProgramOutlivesTheCaptureThatLoadedIt)
{
    std::uint32_t id = 0;
    {
        std::unique_ptr<LoadedCapture> capture;
        ASSERT_EQ(LoadedCapture::load(capture), 0);
        ASSERT_EQ(capture->attach(), 0);
        // The id is noted inside the scope because the capture, and with it the program, is
        // released at the closing brace.
        id = capture->programId();
        ASSERT_NE(id, 0u);
    }
    // The kernel frees a released program after a grace period.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int fd = -1;
    while ((fd = bpf_prog_get_fd_by_id(id)) >= 0 && std::chrono::steady_clock::now() < deadline) {
        // Each successful lookup opens a descriptor that holds a reference to the program, so it
        // must be closed or the test itself would keep the program loaded.
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_LT(fd, 0) << "program " << id << " is still loaded";
    // ENOENT says that no program has this id; a lookup refused for another reason, such as
    // missing rights, must not pass as an unload.
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
} // namespace zavexsys::ebpf
