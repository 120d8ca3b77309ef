/*
 * Runs three commands against the service manager: each opens the manager, then the named service
 * with full access, acts on it and returns 0, or 1 once Failure has printed the error. Query gives
 * up when the service can't be opened. Stop and delete go on from there: the open error decides
 * what is tried next, because a daemon may outlive the entry that named it. StopUnrecordedDaemon
 * looks for such a daemon by its device, and RemoveUnusable also takes away an entry that exists
 * but can't be opened.
 */
#include "ServiceCommands.h"

#include <ostream>
#include <string_view>

#include "platform/advapi32/ServiceDatabase.h"
#include "platform/advapi32/services.h"
#include "platform/kernel32/ErrorTexts.h"

namespace {

// A state outside these four, such as a paused service, reads UNKNOWN; both callers print the
// number beside it, so nothing is lost.
std::string_view StateName(DWORD state)
{
    switch (state) {
    case SERVICE_STOPPED:
        return "STOPPED";
    case SERVICE_START_PENDING:
        return "START_PENDING";
    case SERVICE_STOP_PENDING:
        return "STOP_PENDING";
    case SERVICE_RUNNING:
        return "RUNNING";
    default:
        return "UNKNOWN";
    }
}

// The trailing line breaks have to go because callers put the text inside a sentence, as in "is
// lost (...)", or add their own newline. A text made only of line breaks ends up empty.
std::string TextOf(DWORD code)
{
    std::string text(zx::kernel32::ErrorText(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Returns the exit code so that callers can print and leave in one statement. Callers pass
// GetLastError() as an argument, so the code is read before their ScHandle destructors run and can
// change it.
int Failure(std::ostream& err, std::string_view operation, DWORD code)
{
    err << "[SC] " << operation << " FAILED " << code << ":\n\n" << TextOf(code) << "\n";
    return 1;
}

// Closes the service control manager's handles on every path.
class ScHandle {
public:
    explicit ScHandle(SC_HANDLE handle) : m_handle(handle) {}
    ~ScHandle()
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    ScHandle(const ScHandle&) = delete;
    ScHandle& operator=(const ScHandle&) = delete;
    SC_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    SC_HANDLE m_handle;
};

// Opens the manager and the service, then returns what action returns. The handle action receives
// is borrowed: it is closed when this function returns, the service before the manager, since
// locals are destroyed in reverse order.
template <class Action>
int WithService(const std::string& name, std::ostream& err, Action action)
{
    ScHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return Failure(err, "OpenSCManager", GetLastError());
    ScHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
    if (!service)
        return Failure(err, "OpenService", GetLastError());
    return action(service.get());
}

} // namespace

int QueryCommand(const std::string& name, std::ostream& out, std::ostream& err)
{
    return WithService(name, err, [&](SC_HANDLE service) {
        SERVICE_STATUS status{};
        if (!QueryServiceStatus(service, &status))
            return Failure(err, "QueryServiceStatus", GetLastError());
        out << "SERVICE_NAME: " << name << "\n"
            << "        TYPE               : " << status.dwServiceType << "  KERNEL_DRIVER\n"
            << "        STATE              : " << status.dwCurrentState << "  " << StateName(status.dwCurrentState)
            << "\n"
            << "        WIN32_EXIT_CODE    : " << status.dwWin32ExitCode << "\n";
        return 0;
    });
}

namespace {

// An entry that can't be used (or is gone) no longer names the daemon that
// may still run for it; the daemon's device lock does. ERROR_SUCCESS when
// one was stopped, ERROR_SERVICE_NOT_ACTIVE when none was there.
DWORD StopUnrecordedDaemon(const std::string& name, DWORD entryError, std::ostream& out)
{
    const DWORD stopped = zx::advapi32::StopDaemonOfDevice(name);
    if (stopped == ERROR_SUCCESS)
        out << "[SC] The entry of " << name << " is lost (" << TextOf(entryError)
            << "): stopped the driver that served its device.\n";
    return stopped;
}

// Tells an entry that is there but fails to open from one that can't be there. A missing service
// or an invalid name leaves nothing to remove; any other error, including a refused access, counts
// as unusable.
bool EntryUnusable(DWORD openError)
{
    return openError != ERROR_SERVICE_DOES_NOT_EXIST && openError != ERROR_INVALID_NAME;
}

} // namespace

int StopCommand(const std::string& name, std::ostream& out, std::ostream& err)
{
    ScHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return Failure(err, "OpenSCManager", GetLastError());
    ScHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
    if (!service) {
        // Saved first, since the calls made while looking for a daemon may set a new last error.
        const DWORD error = GetLastError();
        const DWORD stopped = StopUnrecordedDaemon(name, error, out);
        if (stopped == ERROR_SUCCESS)
            return 0;
        // With no daemon found, the open error is the useful answer. Any other code means one was
        // found but did not stop, so that code is reported as a failed control call.
        return stopped == ERROR_SERVICE_NOT_ACTIVE ? Failure(err, "OpenService", error)
                                                   : Failure(err, "ControlService", stopped);
    }
    SERVICE_STATUS status{};
    if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &status))
        return Failure(err, "ControlService", GetLastError());
    // Shows the state as the control call returned it. Nothing waits here, so it may read
    // STOP_PENDING rather than STOPPED.
    out << "SERVICE_NAME: " << name << "\n"
        << "        STATE              : " << status.dwCurrentState << "  " << StateName(status.dwCurrentState) << "\n";
    return 0;
}

namespace {

// An entry the service manager can't open can't be deleted through it
// either: it goes here, with a word on what was wrong with it.
int RemoveUnusable(const std::string& name, DWORD openError, std::ostream& out, std::ostream& err)
{
    // Its daemon goes first: once the entry is gone nothing would find it.
    if (const DWORD stopped = StopUnrecordedDaemon(name, openError, out);
        stopped != ERROR_SUCCESS && stopped != ERROR_SERVICE_NOT_ACTIVE)
        return Failure(err, "ControlService", stopped);
    // Separate from the result: error says whether the removal worked, reason what was wrong with
    // the entry, and reason is printed only after a removal.
    DWORD reason = ERROR_SUCCESS;
    const DWORD error = zx::advapi32::RemoveUnusableService(name, reason);
    if (error != ERROR_SUCCESS)
        return Failure(err, "DeleteService", error);
    out << "[SC] The entry of " << name << " could not be used (" << TextOf(reason) << "): removed it.\n";
    return 0;
}

} // namespace

int DeleteCommand(const std::string& name, std::ostream& out, std::ostream& err)
{
    ScHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return Failure(err, "OpenSCManager", GetLastError());
    ScHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
    if (!service) {
        const DWORD error = GetLastError();
        // Must be tested before the daemon search below: RemoveUnusable does its own search and
        // then removes the entry, while the path below would leave the entry in place.
        if (EntryUnusable(error))
            return RemoveUnusable(name, error, out, err);
        // No entry, but perhaps a driver that an earlier loss left running.
        if (const DWORD stopped = StopUnrecordedDaemon(name, error, out); stopped == ERROR_SUCCESS)
            return 0;
        // The open error is reported here whatever code the daemon search returned.
        return Failure(err, "OpenService", error);
    }
    if (!DeleteService(service.get()))
        return Failure(err, "DeleteService", GetLastError());
    out << "[SC] DeleteService SUCCESS\n";
    return 0;
}
