// Zavex's start-up, one capture of a given process and its shutdown, as the
// application runs them, for the kill campaign. Each phase is announced on
// standard output before it begins, so a test can kill it inside any one.
// Exit: 0 done; 1 start-up failed; 2 an event of another process came; 3 no
// event came; 4 the stop was refused.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CZavexGuiApp.h"
#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/user32/extensions.h"
#include "platform/windows.h"

CZavexGuiApp theApp;

namespace {

constexpr int kEventsWanted = 20;

void Announce(const char* phase)
{
    std::printf("%s\n", phase);
    std::fflush(stdout);
}

bool Watch(HANDLE device, std::vector<WORD> ids)
{
    std::vector<BYTE> message(4 + 2 * ids.size());
    message.resize(EncodeProcessListMessage(ids, message));
    DWORD bytes = 0;
    return DeviceIoControl(device, IOCTL_ZAVEX_SET_PROCESS_LIST, message.data(), static_cast<DWORD>(message.size()),
                           nullptr, 0, &bytes, nullptr) &&
           DeviceIoControl(device, IOCTL_ZAVEX_APPLY_PROCESS_LIST, nullptr, 0, nullptr, 0, &bytes, nullptr);
}

// Polls as the capture worker does; the exit code of what it found.
int Capture(HANDLE device, WORD target)
{
    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    int seen = 0;
    for (int poll = 0; poll < 1000 && seen < kEventsWanted; ++poll) {
        DWORD bytes = 0;
        if (!DeviceIoControl(device, IOCTL_ZAVEX_READ_EVENTS, nullptr, 0, batch.data(),
                             static_cast<DWORD>(batch.size()), &bytes, nullptr))
            return 3;
        const std::span<const BYTE> reply(batch.data(), bytes);
        for (std::size_t i = 0; i < EventBatchCount(reply); ++i) {
            if (DecodeEventRecord(reply, i).processId != target)
                return 2;
            ++seen;
        }
        if (seen < kEventsWanted)
            ::usleep(5000);
    }
    return seen > 0 ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    const WORD target = static_cast<WORD>(std::atoi(argv[1]));
    Announce("start-up");
    theApp.InitInstance();
    HANDLE device = theApp.GetDeviceHandle();
    if (device == nullptr) {
        for (const auto& box : zx::user32::TakeShownMessageBoxes())
            std::fprintf(stderr, "probe: %s\n", box.c_str());
        theApp.ExitInstance();
        return 1;
    }
    Announce("capture");
    int result = Watch(device, {target}) ? Capture(device, target) : 3;
    Announce("stop");
    if (!Watch(device, {}) && result == 0)
        result = 4;
    Announce("shutdown");
    theApp.ExitInstance();
    Announce("done");
    return result;
}
