#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capture/ExecNames.h"

namespace {

constexpr WORD kExecve = 59;
constexpr WORD kExecveat = 322;
constexpr WORD kRead = 0;

TEST(ExecCallNumbers, AreFoundByTheirFunctionNames)
{
    const ServiceAddressTable addresses{{kRead, 0x1000},
                                        {kExecve, 0x2000},
                                        {kExecveat, 0x3000},
                                        {400, 0},
                                        {401, 0x5000}};
    const FunctionNameTable names{{0x1000, "__x64_sys_read"},
                                  {0x2000, "__x64_sys_execve"},
                                  {0x3000, "__x64_sys_execveat"},
                                  {0, "__x64_sys_execve"}, // address 0 is no function
                                  {0x5000, "__x64_sys_execve_helper"}};
    EXPECT_EQ(ExecCallNumbers(addresses, names), (std::set<WORD>{kExecve, kExecveat}));
    EXPECT_TRUE(ExecCallNumbers(addresses, {}).empty());
}

// The image names processes have "now", as the follower would read them.
class ExecFollowing : public ::testing::Test {
protected:
    ExecNameFollower MakeFollower()
    {
        return ExecNameFollower({kExecve, kExecveat}, [this](DWORD processId) -> std::optional<std::string> {
            m_lookups.push_back(processId);
            auto found = m_current.find(processId);
            if (found == m_current.end())
                return std::nullopt;
            return found->second;
        });
    }
    static std::string NameOf(ExecNameFollower& follower, WORD processId, WORD callNumber)
    {
        const std::string* name = follower.NameOf(EventRecord{callNumber, processId, 0});
        return name ? *name : "(table)";
    }

    std::map<DWORD, std::string> m_current;
    std::vector<DWORD> m_lookups;
};

TEST_F(ExecFollowing, RowsAfterASuccessfulExecCarryTheNewImage)
{
    ExecNameFollower follower = MakeFollower();
    m_current[7] = "ls";
    EXPECT_EQ(NameOf(follower, 7, kRead), "(table)");
    // The exec's own row is the old image's.
    EXPECT_EQ(NameOf(follower, 7, kExecve), "(table)");
    EXPECT_TRUE(m_lookups.empty());
    EXPECT_EQ(NameOf(follower, 8, kRead), "(table)"); // another process is not touched
    EXPECT_EQ(NameOf(follower, 7, kRead), "ls");
    EXPECT_EQ(NameOf(follower, 7, kRead), "ls");
    EXPECT_EQ(m_lookups, std::vector<DWORD>{7}); // once per exec, not per row
    EXPECT_EQ(NameOf(follower, 8, kRead), "(table)");
}

TEST_F(ExecFollowing, AFailedExecOrAVanishedProcessChangesNothing)
{
    ExecNameFollower follower = MakeFollower();
    m_current[7] = "sh";
    NameOf(follower, 7, kExecve);
    EXPECT_EQ(NameOf(follower, 7, kRead), "sh"); // failed: the image is what it was
    m_current[7] = "ls";
    NameOf(follower, 7, kExecveat);
    m_current.erase(7); // gone before its next row was read
    EXPECT_EQ(NameOf(follower, 7, kRead), "sh");
}

TEST_F(ExecFollowing, ExecsInARowEachTakeTheirName)
{
    ExecNameFollower follower = MakeFollower();
    m_current[7] = "env";
    NameOf(follower, 7, kExecve);
    // The next row of the process is itself an exec: named after the first.
    EXPECT_EQ(NameOf(follower, 7, kExecve), "env");
    m_current[7] = "ls";
    EXPECT_EQ(NameOf(follower, 7, kRead), "ls");
}

} // namespace

namespace {

// With the driver's notices the names come from them, at the exec's time,
// without a lookup, however soon the process ends.
TEST_F(ExecFollowing, NoticesNameTheCallsAfterTheExecsTime)
{
    ExecNameFollower follower = MakeFollower();
    const auto named = [&](WORD processId, WORD callNumber, ULONGLONG time) {
        const std::string* name = follower.NameOf(EventRecord{callNumber, processId, time});
        return name ? *name : std::string("(table)");
    };
    follower.AddNotices(std::vector<ExecNoticeRecord>{{7, 200, "ls"}, {7, 400, "cat"}});
    EXPECT_EQ(named(7, kRead, 100), "(table)");
    EXPECT_EQ(named(7, kExecve, 150), "(table)"); // the exec is the old image's call
    EXPECT_EQ(named(8, kRead, 250), "(table)");   // another process is not touched
    EXPECT_EQ(named(7, kRead, 250), "ls");
    EXPECT_EQ(named(7, kExecve, 300), "ls");
    EXPECT_EQ(named(7, kRead, 450), "cat");
    EXPECT_TRUE(m_lookups.empty()) << "the process may be gone: nothing is looked up";
}

TEST_F(ExecFollowing, ANoticedNameTheKernelMayHaveCutIsCompletedFromTheImage)
{
    ExecNameFollower follower = MakeFollower();
    m_current[7] = "zavex_test_workload";
    m_current[8] = "something_else_entirely";
    follower.AddNotices(std::vector<ExecNoticeRecord>{{7, 10, "zavex_test_work"}, {8, 10, "zavex_test_work"}});
    EXPECT_EQ(*follower.NameOf(EventRecord{kRead, 7, 20}), "zavex_test_workload");
    // An image that does not begin with it is another program's by now.
    EXPECT_EQ(*follower.NameOf(EventRecord{kRead, 8, 20}), "zavex_test_work");
}

} // namespace
