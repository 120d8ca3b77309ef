// The device's rules without any socket: each row is a sequence of steps by
// peers and what each step gives.
#include <gtest/gtest.h>

#include <vector>

#include "platform/iomgr/DeviceAccess.h"
#include "platform/kernel32/WinError.h"

namespace {

using zx::iomgr::DeviceAccess;

// Equals FILE_SHARE_READ | FILE_SHARE_WRITE, that is 1 | 2.
constexpr DWORD kShared = 3; // read and write sharing
constexpr DWORD kExclusive = 0;

// One call on the device by one peer. The defaults stand for an exclusive request that succeeds,
// so a row spells out only what differs.
struct Step {
    enum Kind { Open, Control, Stop, Release } kind;
    DeviceAccess::Peer peer;
    DWORD shareMode = 0;
    DWORD expected = ERROR_SUCCESS; // for Release: 1 when it was the last handle
};

struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

TEST(DeviceAccess, OpensShareModesStopsAndTheLastHandle)
{
    // A refused open leaves no trace: in the second scenario peer 3 is turned away, and releasing
    // peers 1 and 2 gives 0 and then 1, as if it had never asked. A granted stop changes nothing
    // here either, since in the fifth scenario an open still succeeds after it.
    const Scenario scenarios[] = {
        {"an exclusive open keeps everyone else out until it goes",
         {{Step::Open, 1, kExclusive},
          {Step::Open, 2, kExclusive, ERROR_SHARING_VIOLATION},
          {Step::Open, 2, kShared, ERROR_SHARING_VIOLATION},
          {Step::Release, 1, 0, 1},
          {Step::Open, 2, kExclusive}}},
        {"shared opens stand together, an exclusive one can't join them",
         {{Step::Open, 1, kShared},
          {Step::Open, 2, kShared},
          {Step::Open, 3, kExclusive, ERROR_SHARING_VIOLATION},
          {Step::Release, 1, 0, 0},
          {Step::Release, 2, 0, 1}}},
        {"a peer opens once", {{Step::Open, 1, kShared}, {Step::Open, 1, kShared, ERROR_INVALID_DATA}}},
        {"requests need an open handle",
         {{Step::Control, 1, 0, ERROR_INVALID_HANDLE},
          {Step::Open, 1, kExclusive},
          {Step::Control, 1},
          {Step::Control, 2, 0, ERROR_INVALID_HANDLE},
          {Step::Release, 1, 0, 1},
          {Step::Control, 1, 0, ERROR_INVALID_HANDLE}}},
        {"a stop waits for every handle, the asker's own too",
         {{Step::Stop, 9},
          {Step::Open, 1, kExclusive},
          {Step::Stop, 9, 0, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
          {Step::Stop, 1, 0, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
          {Step::Release, 1, 0, 1},
          {Step::Stop, 9}}},
        {"releasing a peer that holds nothing is no last handle",
         {{Step::Release, 5, 0, 0}, {Step::Open, 1, kShared}, {Step::Release, 5, 0, 0}, {Step::Release, 1, 0, 1}}},
    };
    for (const Scenario& scenario : scenarios) {
        // A new object per scenario, so handles left open at the end of one, as in the first,
        // can't disturb the next.
        DeviceAccess access;
        int index = 0;
        for (const Step& step : scenario.steps) {
            DWORD got = 0;
            // The calls share one result variable so that a single comparison serves the whole
            // table.
            switch (step.kind) {
            case Step::Open:
                got = access.open(step.peer, step.shareMode);
                break;
            case Step::Control:
                got = access.control(step.peer);
                break;
            case Step::Stop:
                got = access.stop(step.peer);
                break;
            case Step::Release:
                // release answers whether the last handle went, not with an error code; as 1 or 0
                // it fits the expected field. A peer without a handle gives 0, even when nothing
                // is open.
                got = access.release(step.peer) ? 1 : 0;
                break;
            }
            // Steps are counted from 0. EXPECT lets the sequence run on, so later mismatches may
            // merely follow from the first.
            EXPECT_EQ(got, step.expected) << scenario.what << ", step " << index;
            ++index;
        }
    }
}

} // namespace
