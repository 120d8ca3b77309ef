/*
 * Keeps a process-wide map from canonical device name to driver and opens handles that call the
 * driver directly. An open finds the registration, applies the share rule and counts the handle
 * under one mutex, which also guards the counts when a handle closes. Calls into the driver run
 * outside that mutex, so a driver with several open handles may be entered from several threads at
 * once.
 */
#include "platform/iomgr/InProcessDevices.h"

#include <map>
#include <mutex>

#include "platform/iomgr/DeviceObject.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/iomgr/iomgr.h"

namespace zx::iomgr {
namespace {

struct Registration {
    std::shared_ptr<DeviceDriver> driver;
    int openHandles = 0;
    bool exclusive = false;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Registration>> devices;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // handles may be closed during exit
    return *registry;
}

class InProcessDevice : public DeviceObject {
public:
    explicit InProcessDevice(std::shared_ptr<Registration> registration) : m_registration(std::move(registration)) {}

    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes) override
    {
        bytes = 0;
        DWORD status = m_registration->driver->control(code, input, output, bytes);
        // The driver's count is clamped to the buffer: 100 reported for a 64-byte output becomes
        // 64, whatever the status.
        bytes = std::min<DWORD>(bytes, static_cast<DWORD>(output.size()));
        return status;
    }

    void onHandleClosed() override
    {
        std::lock_guard lock(TheRegistry().mutex);
        if (--m_registration->openHandles == 0)
            m_registration->exclusive = false;
    }

private:
    std::shared_ptr<Registration> m_registration;
};

} // namespace

void RegisterInProcessDevice(std::string name, std::shared_ptr<DeviceDriver> driver)
{
    auto registration = std::make_shared<Registration>();
    registration->driver = std::move(driver);
    std::lock_guard lock(TheRegistry().mutex);
    // Registering a name again replaces its entry. Handles opened before keep the old
    // registration, with its driver and its own count, through their shared_ptr; the same holds
    // after unregistering.
    TheRegistry().devices[CanonicalObjectName(name)] = std::move(registration);
}

void UnregisterInProcessDevice(const std::string& name)
{
    std::lock_guard lock(TheRegistry().mutex);
    TheRegistry().devices.erase(CanonicalObjectName(name));
}

DWORD OpenInProcessDevice(std::string_view name, DWORD shareMode, HANDLE& handle)
{
    std::shared_ptr<Registration> registration;
    {
        std::lock_guard lock(TheRegistry().mutex);
        auto it = TheRegistry().devices.find(CanonicalObjectName(name));
        if (it == TheRegistry().devices.end())
            return ERROR_FILE_NOT_FOUND;
        registration = it->second;
        if (registration->exclusive || (shareMode == 0 && registration->openHandles > 0))
            return ERROR_SHARING_VIOLATION;
        ++registration->openHandles;
        // An open with share mode 0 needs a count of 0 and then blocks later opens until its
        // handle closes. After a first open with share mode 1, another such open succeeds, but one
        // with share mode 0 finds a count above 0 and fails.
        registration->exclusive = shareMode == 0;
    }
    handle = kernel32::InsertHandle(std::make_shared<InProcessDevice>(std::move(registration)));
    return ERROR_SUCCESS;
}

} // namespace zx::iomgr
