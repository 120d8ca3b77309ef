// The real driver: Zavex killed in every phase and at a few moments, each
// run followed by one that must start, capture its own process only, and
// leave no service, daemon, socket or BPF program. Needs root and BPF.
#include <gtest/gtest.h>

#include <bpf/bpf.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "KillCampaign.h"
#include "tests/iomgr/TempRuntimeDirectory.h"
#include "tests/support/RealDriverPrerequisites.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMomentsPerRun = 4;
constexpr const char* kProgramName = "zavex_sys_enter";

// A process that makes system calls until it is ended.
class BusyProcess {
public:
    BusyProcess()
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            for (;;) {
                ::syscall(SYS_getppid);
                ::usleep(200);
            }
        }
    }
    ~BusyProcess()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// Ids of the loaded BPF programs that carry the driver's name.
std::set<__u32> DriverPrograms()
{
    std::set<__u32> ids;
    __u32 id = 0;
    while (bpf_prog_get_next_id(id, &id) == 0) {
        const int fd = bpf_prog_get_fd_by_id(id);
        if (fd < 0)
            continue;
        bpf_prog_info info{};
        __u32 length = sizeof info;
        if (bpf_obj_get_info_by_fd(fd, &info, &length) == 0 && std::strcmp(info.name, kProgramName) == 0)
            ids.insert(id);
        ::close(fd);
    }
    return ids;
}

// Programs some live process holds (another test's capture, say).
std::set<__u32> HeldPrograms()
{
    std::set<__u32> held;
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(process.path() / "fdinfo", fdError)) {
            std::ifstream in(fd.path());
            std::string line;
            while (std::getline(in, line))
                if (line.starts_with("prog_id:"))
                    held.insert(static_cast<__u32>(std::stoul(line.substr(8))));
        }
    }
    return held;
}

// Driver programs that nobody holds; the kernel frees a program a moment
// after its last holder goes, so this waits a little for that.
std::set<__u32> OrphanedPrograms(const std::set<__u32>& before)
{
    std::set<__u32> orphans;
    for (int attempt = 0; attempt < 500; ++attempt) {
        orphans.clear();
        const auto held = HeldPrograms();
        for (__u32 id : DriverPrograms())
            if (!before.contains(id) && !held.contains(id))
                orphans.insert(id);
        if (orphans.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return orphans;
}

class RealKillCampaign : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = zavex_test::WhyTheRealDriverCantRun(); !why.empty())
            GTEST_SKIP() << why;
        m_folder = runtime.path() + "-driver";
        fs::create_directories(m_folder);
        fs::copy_file(ZAVEX_EBPF_DRIVER, fs::path(m_folder) / "ZAVEX.SYS");
        m_before = DriverPrograms();
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_folder.empty())
            fs::remove_all(m_folder, ignored);
    }

    void expectSoundRunAfter(const zavex_test::KillCampaign& campaign, const std::string& what)
    {
        const BusyProcess target;
        const auto run = campaign.runToEnd(target.pid());
        EXPECT_EQ(run.exitCode, 0) << what;
        EXPECT_EQ(run.phases, zavex_test::ProbePhases()) << what;
        EXPECT_EQ(campaign.leftovers(), std::vector<std::string>{}) << what;
        EXPECT_EQ(OrphanedPrograms(m_before), std::set<__u32>{}) << what;
    }

    TempRuntimeDirectory runtime;
    std::string m_folder;
    std::set<__u32> m_before;
};

TEST_F(RealKillCampaign, KilledAtAnyMomentTheNextRunStartsCapturesAndLeavesNothing)
{
    const zavex_test::KillCampaign campaign(m_folder);
    zavex_test::ProbeRun first;
    {
        const BusyProcess target;
        first = campaign.runToEnd(target.pid());
    }
    if (first.exitCode == 1) {
        std::ifstream log(runtime.path() + "/ZAVEX.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        GTEST_SKIP() << "the real driver can't capture here:\n" << text;
    }
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(campaign.leftovers(), std::vector<std::string>{});

    for (const std::string& phase : zavex_test::ProbePhases()) {
        {
            const BusyProcess target;
            campaign.killInPhase(target.pid(), phase);
        }
        expectSoundRunAfter(campaign, "killed in " + phase);
    }
    for (int moment = 1; moment < kMomentsPerRun; ++moment) {
        const auto delay = first.took * moment / kMomentsPerRun;
        {
            const BusyProcess target;
            campaign.killAfter(target.pid(), delay);
        }
        expectSoundRunAfter(campaign, "killed after " + std::to_string(delay.count()) + " us");
    }
}

} // namespace
