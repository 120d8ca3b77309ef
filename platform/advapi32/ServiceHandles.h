#pragma once
// What the service manager's handles stand for, shared by its calls.
#include <memory>
#include <string>
#include <string_view>

#include "platform/advapi32/ServiceDatabase.h"
#include "platform/advapi32/services.h"
#include "platform/kernel32/KernelObject.h"

namespace zx::advapi32 {

class ManagerObject : public kernel32::KernelObject {};

class ServiceObject : public kernel32::KernelObject {
public:
    explicit ServiceObject(std::string name) : name(std::move(name)) {}
    const std::string name;
};

inline SC_HANDLE ToScHandle(HANDLE handle) { return reinterpret_cast<SC_HANDLE>(handle); }
inline HANDLE FromScHandle(SC_HANDLE handle) { return reinterpret_cast<HANDLE>(handle); }

inline std::shared_ptr<ServiceObject> LookupService(SC_HANDLE handle)
{
    return kernel32::LookupHandleAs<ServiceObject>(FromScHandle(handle));
}

// The lock's own failure, or the service's record read under it.
inline DWORD LoadLocked(const DatabaseLock& lock, std::string_view name, ServiceRecord& record)
{
    return lock.error() ? lock.error() : LoadService(lock, name, record);
}

// The record of a handle's service, read under a lock of its own.
inline DWORD LoadServiceOf(const ServiceObject& object, ServiceRecord& record)
{
    DatabaseLock lock;
    return LoadLocked(lock, object.name, record);
}

} // namespace zx::advapi32
