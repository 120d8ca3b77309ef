// The application's side of the device wire against a daemon that sends
// any bytes: opening, a few control requests and the close take only
// what each reply may carry, write only into the caller's buffers and
// never wait past the daemon's end.
#include <fuzzer/FuzzedDataProvider.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzRuntimeDirectory.h"
#include "driver/ZavexIoctl.h"
#include "platform/iomgr/DeviceClient.h"
#include "platform/iomgr/iomgr.h"
#include "platform/kernel32/kernel32.h"

namespace {

// A listening socket where a daemon would serve its device.
class FakeDaemon {
public:
    FakeDaemon() : m_path(m_directory.path() + "/fake-device")
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        Require(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        Require(::listen(m_listener, 4) == 0);
    }
    ~FakeDaemon() { ::close(m_listener); }
    FakeDaemon(const FakeDaemon&) = delete;
    FakeDaemon& operator=(const FakeDaemon&) = delete;

    const std::string& path() const { return m_path; }

    // Answers the next connection with these bytes whatever it asks, then
    // reads what it sends until it closes.
    std::thread answer(std::vector<BYTE> replies) const
    {
        return std::thread([this, replies = std::move(replies)] {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            if (!replies.empty()) [[maybe_unused]]
                ssize_t ignored = ::send(fd, replies.data(), replies.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            BYTE sink[4096];
            while (::recv(fd, sink, sizeof sink, 0) > 0) {
            }
            ::close(fd);
        });
    }

private:
    FuzzRuntimeDirectory m_directory;
    std::string m_path;
    int m_listener = -1;
};

constexpr DWORD kCodes[] = {IOCTL_ZAVEX_GET_SERVICE_TABLE,  IOCTL_ZAVEX_READ_EVENTS,
                            IOCTL_ZAVEX_SET_READ_PARAMETER, IOCTL_ZAVEX_SET_PROCESS_LIST,
                            IOCTL_ZAVEX_APPLY_PROCESS_LIST, IOCTL_ZAVEX_GET_CAPTURE_STATISTICS};

void Control(HANDLE device, FuzzedDataProvider& provider)
{
    const DWORD code = kCodes[provider.ConsumeIntegralInRange<std::size_t>(0, std::size(kCodes) - 1)];
    std::vector<BYTE> input = provider.ConsumeBytes<BYTE>(provider.ConsumeIntegralInRange(0, 64));
    const DWORD capacity = provider.ConsumeBool() ? provider.ConsumeIntegralInRange<DWORD>(0, 64)
                                                  : provider.ConsumeIntegralInRange<DWORD>(0, 70000);
    const auto output = std::make_unique<BYTE[]>(capacity);
    DWORD bytes = 0xDEAD;
    const BOOL ok = DeviceIoControl(device, code, input.empty() ? nullptr : input.data(),
                                    static_cast<DWORD>(input.size()), output.get(), capacity, &bytes, nullptr);
    if (ok)
        Require(bytes <= capacity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FakeDaemon daemon;
    FuzzedDataProvider provider(data, size);
    std::thread answering =
        daemon.answer(provider.ConsumeBytes<BYTE>(provider.ConsumeIntegralInRange<std::size_t>(0, size)));
    HANDLE device = NULL;
    if (zx::iomgr::OpenDeviceSocket(daemon.path(), 0, device) == ERROR_SUCCESS) {
        for (int controls = provider.ConsumeIntegralInRange(0, 4); controls > 0; --controls)
            Control(device, provider);
        CloseHandle(device);
    }
    answering.join();
    return 0;
}
