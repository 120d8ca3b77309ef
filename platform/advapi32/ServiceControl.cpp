#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/advapi32/DaemonLauncher.h"
#include "platform/advapi32/ImagePath.h"
#include "platform/advapi32/ServiceDatabase.h"
#include "platform/advapi32/ServiceHandles.h"
#include "platform/advapi32/services.h"
#include "platform/iomgr/DeviceClient.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/iomgr/StartFailures.h"
#include "platform/kernel32/Errno.h"
#include "platform/kernel32/KernelObject.h"

namespace zx::advapi32 {
namespace {

using kernel32::Fail;

// How long a daemon that accepted a stop may take to exit.
constexpr auto kStopTimeout = std::chrono::seconds(5);

SC_HANDLE FailHandle(DWORD code)
{
    SetLastError(code);
    return nullptr;
}

void FillStatus(const ServiceRecord& record, LPSERVICE_STATUS status)
{
    if (!status)
        return;
    const bool running = record.pid != 0;
    *status = SERVICE_STATUS{};
    status->dwServiceType = record.serviceType;
    status->dwCurrentState = running                   ? SERVICE_RUNNING
                             : record.starter.pid != 0 ? SERVICE_START_PENDING
                                                       : SERVICE_STOPPED;
    status->dwControlsAccepted = running ? SERVICE_ACCEPT_STOP : 0;
    status->dwWin32ExitCode = running ? ERROR_SUCCESS : record.lastStartError;
}

bool WaitForExit(const ServiceRecord& record)
{
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (DaemonAlive(record)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Asks the daemon to stop through its device, which refuses while a
// handle is open; only a daemon that no longer serves its device, or no
// longer answers on it (so has no client to disturb: theirs have timed out
// too), is told by signal. A stopped one is woken to take it.
DWORD StopDaemon(const ServiceRecord& record)
{
    DWORD answer = iomgr::RequestDeviceStop(record.name);
    if (answer == ERROR_FILE_NOT_FOUND || answer == ERROR_TIMEOUT) {
        ::kill(record.pid, SIGTERM);
        ::kill(record.pid, SIGCONT);
    } else if (answer != ERROR_SUCCESS) {
        return answer;
    }
    return WaitForExit(record) ? ERROR_SUCCESS : ERROR_SERVICE_REQUEST_TIMEOUT;
}

// How long a second starter waits for a start under way to end.
std::chrono::milliseconds StartWaitLimit() { return std::chrono::milliseconds(StartTimeoutMs()) + kStopTimeout; }

// Puts this process on record as the service's starter, once no other
// start is under way. ERROR_SUCCESS with the record to start.
DWORD ClaimStart(const std::string& name, ServiceRecord& record)
{
    const auto deadline = std::chrono::steady_clock::now() + StartWaitLimit();
    for (;;) {
        {
            DatabaseLock lock;
            if (DWORD error = LoadLocked(lock, name, record))
                return error;
            if (record.deletePending)
                return ERROR_SERVICE_MARKED_FOR_DELETE;
            // A daemon that no longer serves has accepted a stop and is on
            // its way out: the start waits for it to go.
            const bool leaving = record.pid != 0 && !ServingDaemon(name);
            if (record.pid != 0 && !leaving)
                return ERROR_SERVICE_ALREADY_RUNNING;
            if (record.startType == SERVICE_DISABLED)
                return ERROR_SERVICE_DISABLED;
            if (record.starter.pid == 0 && !leaving) {
                auto self = IdentifyProcess(::getpid());
                if (!self)
                    return ERROR_PROCESS_ABORTED;
                record.starter = *self;
                return StoreService(lock, record);
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return ERROR_SERVICE_REQUEST_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Launches the service's daemon. Another daemon may hold the device: one
// whose starter was killed before it could record it. That one is taken
// on (in daemon) once it serves; one that gives the device up instead,
// having found its starter gone, leaves it to a new launch.
LaunchResult LaunchOrTakeOn(const ServiceRecord& record, std::optional<ProcessIdentity>& daemon)
{
    std::string runtimeDirectory;
    if (DWORD error = zx::iomgr::RuntimeDirectory(runtimeDirectory))
        return {error, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs());
    for (;;) {
        LaunchResult launch =
            LaunchDaemon(record.imagePath, zx::iomgr::CanonicalObjectName(record.name), runtimeDirectory);
        if (launch.error != ERROR_ALREADY_EXISTS)
            return launch;
        while (!(daemon = ServingDaemon(record.name)) && DeviceClaimed(record.name) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (daemon)
            return {ERROR_SUCCESS, daemon->pid};
        if (std::chrono::steady_clock::now() >= deadline)
            return launch;
    }
}

// Records the outcome of this process's start; FALSE with the last error
// set when it failed.
bool FinishStart(const std::string& name, LaunchResult launch, std::optional<ProcessIdentity> daemon)
{
    if (launch.error == ERROR_SUCCESS && !daemon) {
        daemon = IdentifyProcess(launch.pid);
        if (!daemon)
            launch.error = ERROR_PROCESS_ABORTED; // it died right after saying it was ready
    }
    DatabaseLock lock;
    ServiceRecord record;
    if (DWORD error = LoadLocked(lock, name, record)) {
        // The entry went while we started: nothing may run untracked.
        if (daemon)
            ::kill(daemon->pid, SIGTERM);
        SetLastError(error);
        return false;
    }
    record.starter = {};
    if (daemon) {
        record.pid = daemon->pid;
        record.pidStartTime = daemon->startTime;
    }
    record.lastStartError = launch.error;
    StoreService(lock, record);
    if (launch.error != ERROR_SUCCESS) {
        zx::iomgr::RecordStartFailure(record.name, launch.error);
        SetLastError(launch.error);
        return false;
    }
    zx::iomgr::ClearStartFailure(record.name);
    return true;
}

} // namespace
} // namespace zx::advapi32

using namespace zx::advapi32;

SC_HANDLE OpenSCManagerA(LPCSTR machineName, LPCSTR databaseName, DWORD /*desiredAccess*/)
{
    if (machineName && *machineName)
        return FailHandle(ERROR_NOT_SUPPORTED); // only the local machine
    if (databaseName && std::string_view(databaseName) != "ServicesActive")
        return FailHandle(ERROR_DATABASE_DOES_NOT_EXIST);
    DatabaseLock lock;
    if (lock.error())
        return FailHandle(lock.error());
    return ToScHandle(zx::kernel32::InsertHandle(std::make_shared<ManagerObject>()));
}

SC_HANDLE CreateServiceA(SC_HANDLE manager, LPCSTR serviceName, LPCSTR displayName, DWORD /*desiredAccess*/,
                         DWORD serviceType, DWORD startType, DWORD errorControl, LPCSTR binaryPathName,
                         LPCSTR /*loadOrderGroup*/, LPDWORD tagId, LPCSTR /*dependencies*/, LPCSTR /*serviceStartName*/,
                         LPCSTR /*password*/)
{
    if (!zx::kernel32::LookupHandleAs<ManagerObject>(FromScHandle(manager)))
        return FailHandle(ERROR_INVALID_HANDLE);
    if (!serviceName || !zx::iomgr::IsValidObjectName(serviceName))
        return FailHandle(ERROR_INVALID_NAME);
    // Only driver services exist here: their image is the daemon to run.
    if (serviceType != SERVICE_KERNEL_DRIVER || startType > SERVICE_DISABLED || !binaryPathName || tagId)
        return FailHandle(ERROR_INVALID_PARAMETER);
    std::string imagePath;
    if (DWORD error = LinuxImagePath(binaryPathName, imagePath))
        return FailHandle(error);

    DatabaseLock lock;
    if (lock.error())
        return FailHandle(lock.error());
    ServiceRecord existing;
    if (LoadService(lock, serviceName, existing) == ERROR_SUCCESS)
        return FailHandle(existing.deletePending ? ERROR_SERVICE_MARKED_FOR_DELETE : ERROR_SERVICE_EXISTS);
    ServiceRecord record;
    record.name = serviceName;
    record.displayName = displayName && *displayName ? displayName : serviceName;
    record.serviceType = serviceType;
    record.startType = startType;
    record.errorControl = errorControl;
    record.imagePath = imagePath;
    record.win32ImagePath = binaryPathName;
    if (DWORD error = StoreService(lock, record))
        return FailHandle(error);
    zx::iomgr::ClearStartFailure(serviceName);
    return ToScHandle(zx::kernel32::InsertHandle(std::make_shared<ServiceObject>(serviceName)));
}

SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD /*desiredAccess*/)
{
    if (!zx::kernel32::LookupHandleAs<ManagerObject>(FromScHandle(manager)))
        return FailHandle(ERROR_INVALID_HANDLE);
    if (!serviceName)
        return FailHandle(ERROR_INVALID_NAME);
    DatabaseLock lock;
    ServiceRecord record;
    if (DWORD error = LoadLocked(lock, serviceName, record))
        return FailHandle(error);
    return ToScHandle(zx::kernel32::InsertHandle(std::make_shared<ServiceObject>(record.name)));
}

BOOL StartServiceA(SC_HANDLE service, DWORD /*argumentCount*/, LPCSTR* /*arguments*/)
{
    auto object = LookupService(service);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    ServiceRecord record;
    if (DWORD error = ClaimStart(object->name, record))
        return Fail(error);
    // The lock is not held while the daemon starts: the start is on record
    // instead, so a second starter waits for its outcome and a query
    // answers at once.
    std::optional<ProcessIdentity> daemon;
    const LaunchResult launch = LaunchOrTakeOn(record, daemon);
    return FinishStart(object->name, launch, daemon) ? TRUE : Fail(GetLastError());
}

BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status)
{
    auto object = LookupService(service);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    if (control != SERVICE_CONTROL_STOP && control != SERVICE_CONTROL_INTERROGATE)
        return Fail(ERROR_INVALID_SERVICE_CONTROL);
    ServiceRecord record;
    if (DWORD error = LoadServiceOf(*object, record))
        return Fail(error);
    if (record.pid == 0) {
        FillStatus(record, status);
        if (record.starter.pid != 0)
            return Fail(ERROR_SERVICE_CANNOT_ACCEPT_CTRL); // still starting
        return Fail(ERROR_SERVICE_NOT_ACTIVE);
    }
    if (control == SERVICE_CONTROL_INTERROGATE) {
        FillStatus(record, status);
        return TRUE;
    }
    // Without the lock: the daemon may take a while to end.
    const DWORD error = StopDaemon(record);
    if (error == ERROR_SUCCESS) {
        // Loading notices the daemon gone and finishes a pending deletion.
        DatabaseLock lock;
        LoadLocked(lock, object->name, record);
        record.pid = 0;
    }
    FillStatus(record, status);
    if (status && error == ERROR_SERVICE_REQUEST_TIMEOUT)
        status->dwCurrentState = SERVICE_STOP_PENDING;
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status)
{
    auto object = LookupService(service);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    if (!status)
        return Fail(ERROR_INVALID_PARAMETER);
    ServiceRecord record;
    if (DWORD error = LoadServiceOf(*object, record))
        return Fail(error);
    FillStatus(record, status);
    return TRUE;
}

BOOL DeleteService(SC_HANDLE service)
{
    auto object = LookupService(service);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    DatabaseLock lock;
    ServiceRecord record;
    if (DWORD error = LoadLocked(lock, object->name, record))
        return Fail(error);
    if (record.deletePending)
        return Fail(ERROR_SERVICE_MARKED_FOR_DELETE);
    // A running service keeps its entry until it stops, so its device and
    // its holder are left alone.
    if (record.pid == 0 && record.starter.pid == 0) {
        RemoveService(lock, record.name);
        return TRUE;
    }
    record.deletePending = true;
    if (DWORD error = StoreService(lock, record))
        return Fail(error);
    return TRUE;
}

BOOL CloseServiceHandle(SC_HANDLE handle)
{
    auto object = zx::kernel32::LookupHandle(FromScHandle(handle));
    if (!std::dynamic_pointer_cast<ManagerObject>(object) && !std::dynamic_pointer_cast<ServiceObject>(object))
        return Fail(ERROR_INVALID_HANDLE);
    zx::kernel32::RemoveHandle(FromScHandle(handle));
    return TRUE;
}
