// The sim driver: Zavex killed in every phase and at many moments, each run
// followed by one that must start, capture its own process only, and leave
// nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "KillCampaign.h"
#include "tests/iomgr/TempRuntimeDirectory.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMomentsPerRun = 12;

class SimKillCampaign : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = runtime.path() + "-driver";
        fs::create_directories(m_folder);
        for (const auto& entry : fs::directory_iterator(ZAVEX_SIM_DRIVER_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), fs::path(m_folder) / entry.path().filename());
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Each run watches an id of its own: the sim makes events for any id,
    // so an event of an earlier run's id is one that outlived its run.
    pid_t nextTarget() { return ++m_lastTarget; }

    // After a killed run: the next one starts, captures and cleans up.
    void expectSoundRunAfter(const zavex_test::KillCampaign& campaign, const std::string& what)
    {
        const auto run = campaign.runToEnd(nextTarget());
        EXPECT_EQ(run.exitCode, 0) << what;
        EXPECT_EQ(run.phases, zavex_test::ProbePhases()) << what;
        EXPECT_EQ(campaign.leftovers(), std::vector<std::string>{}) << what;
    }

    TempRuntimeDirectory runtime;
    std::string m_folder;
    pid_t m_lastTarget = 20000;
};

TEST_F(SimKillCampaign, KilledAtAnyMomentTheNextRunStartsCapturesAndLeavesNothing)
{
    const zavex_test::KillCampaign campaign(m_folder);
    const auto first = campaign.runToEnd(nextTarget());
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(campaign.leftovers(), std::vector<std::string>{});

    for (const std::string& phase : zavex_test::ProbePhases()) {
        campaign.killInPhase(nextTarget(), phase);
        expectSoundRunAfter(campaign, "killed in " + phase);
    }
    // Moments spread over a whole run, landing inside the calls themselves.
    for (int moment = 1; moment < kMomentsPerRun; ++moment) {
        const auto delay = first.took * moment / kMomentsPerRun;
        campaign.killAfter(nextTarget(), delay);
        expectSoundRunAfter(campaign, "killed after " + std::to_string(delay.count()) + " us");
    }
}

} // namespace
