/*
 * Gives the process a single access token whose only changeable state is whether the debug
 * privilege is enabled. OpenProcessToken hands out handles that carry just the access rights asked
 * for, LookupPrivilegeValueA turns a privilege name into its LUID, and AdjustTokenPrivileges takes
 * both to switch the flag. The flag lives in one shared, mutex-guarded state, so a change made
 * through one handle holds for all of them.
 */
#include <strings.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "platform/advapi32/TokenPrivileges.h"
#include "platform/advapi32/token.h"
#include "platform/kernel32/Errno.h" // Fail
#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/ProcessObject.h"
#include "platform/kernel32/kernel32.h"

namespace zx::advapi32 {
namespace {

struct Privilege {
    const char* name;
    LUID luid;
};

constexpr Privilege kDebugPrivilege{SE_DEBUG_NAME, {20, 0}};
// Serves name lookup only. AdjustTokenPrivileges compares with kDebugPrivilege directly, so a row
// added here could be looked up but would still be reported as not assigned.
constexpr Privilege kPrivileges[] = {kDebugPrivilege};

bool operator==(const LUID& a, const LUID& b) { return a.LowPart == b.LowPart && a.HighPart == b.HighPart; }

// The process has one token; its enabled privileges are process-wide.
struct TokenState {
    std::mutex mutex;
    bool debugEnabled = false;
};

// Built on first use; the language makes that initialization thread-safe.
TokenState& State()
{
    static TokenState state;
    return state;
}

// Reads the status afresh on each call, so a change in capabilities is noticed. An unreadable file
// gives empty text, which counts as not held.
bool DebugPrivilegeHeld()
{
    std::ifstream status("/proc/self/status");
    std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    return MayReadOtherUsersProcesses(text);
}

class TokenObject : public kernel32::KernelObject {
public:
    explicit TokenObject(DWORD access) : m_access(access) {}
    // Every requested bit must be present: a token opened with 0x0020 does not grant 0x0028.
    bool grants(DWORD rights) const { return (m_access & rights) == rights; }

private:
    const DWORD m_access;
};

DWORD AttributesOf(bool enabled) { return enabled ? SE_PRIVILEGE_ENABLED : 0; }

} // namespace
} // namespace zx::advapi32

using namespace zx::advapi32;

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token)
{
    if (token == nullptr)
        return zx::kernel32::Fail(ERROR_INVALID_PARAMETER);
    // Tells a valid handle that isn't served from one that is no process handle at all.
    if (process != GetCurrentProcess())
        return zx::kernel32::Fail(zx::kernel32::LookupProcess(process) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_HANDLE);
    *token = zx::kernel32::InsertHandle(std::make_shared<TokenObject>(desiredAccess));
    return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, PLUID luid)
{
    if (systemName != nullptr && systemName[0] != '\0')
        return zx::kernel32::Fail(ERROR_NOT_SUPPORTED);
    if (name == nullptr || luid == nullptr)
        return zx::kernel32::Fail(ERROR_INVALID_PARAMETER);
    for (const Privilege& privilege : kPrivileges) {
        if (::strcasecmp(privilege.name, name) == 0) {
            *luid = privilege.luid;
            return TRUE;
        }
    }
    return zx::kernel32::Fail(ERROR_NO_SUCH_PRIVILEGE);
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges, PTOKEN_PRIVILEGES newState, DWORD bufferLength,
                           PTOKEN_PRIVILEGES previousState, PDWORD returnLength)
{
    auto object = zx::kernel32::LookupHandleAs<TokenObject>(token);
    if (!object)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    // Writing out the previous state amounts to reading the token, so it needs TOKEN_QUERY as
    // well.
    if (!object->grants(TOKEN_ADJUST_PRIVILEGES) || (previousState != nullptr && !object->grants(TOKEN_QUERY)))
        return zx::kernel32::Fail(ERROR_ACCESS_DENIED);
    if ((!disableAllPrivileges && newState == nullptr) || (previousState != nullptr && returnLength == nullptr))
        return zx::kernel32::Fail(ERROR_INVALID_PARAMETER);

    auto& state = State();
    // Held to the end, so the reported previous state and the change belong together.
    std::lock_guard lock(state.mutex);
    // Worked out in full before anything changes, so that a previous state
    // that does not fit leaves the token as it was.
    std::optional<bool> target;
    bool allAssigned = true;
    // Disabling everything ignores newState and needs no privilege to be held, so it can't end in
    // ERROR_NOT_ALL_ASSIGNED.
    if (disableAllPrivileges) {
        target = false;
    } else {
        bool held = DebugPrivilegeHeld();
        // If the debug privilege is listed twice, the later entry decides. An unknown LUID only
        // clears allAssigned; the other entries still take effect.
        for (DWORD i = 0; i < newState->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& entry = newState->Privileges[i];
            if (entry.Luid == kDebugPrivilege.luid && held)
                target = (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
            else
                allAssigned = false;
        }
    }
    // Asking for the state already in force is no change, and the previous state then lists no
    // privileges.
    bool changes = target && *target != state.debugEnabled;

    if (previousState != nullptr) {
        // One entry's room is demanded even when nothing changes. The size is stored before the
        // check, so a caller whose buffer is too small learns what to provide.
        DWORD needed = static_cast<DWORD>(sizeof(TOKEN_PRIVILEGES)); // room for one entry
        *returnLength = needed;
        if (bufferLength < needed)
            return zx::kernel32::Fail(ERROR_INSUFFICIENT_BUFFER);
        previousState->PrivilegeCount = changes ? 1 : 0;
        if (changes)
            previousState->Privileges[0] = {kDebugPrivilege.luid, AttributesOf(state.debugEnabled)};
    }
    if (changes)
        state.debugEnabled = *target;
    // Set on full success too, because callers tell the two outcomes apart by the last error, not
    // by TRUE.
    SetLastError(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}
