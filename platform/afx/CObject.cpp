/*
 * Answers run-time type questions by walking the chain of CRuntimeClass records, and makes objects
 * by name through one registry for the whole program. Static ClassRegistration objects fill the
 * registry, lookups read it under the same mutex, and creation by name is a lookup followed by the
 * class's own creator.
 */
#include "platform/afx/CObject.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/kernel32/kernel32.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

namespace {

struct ClassRegistry {
    std::mutex lock;
    std::map<std::string_view, const CRuntimeClass*> byName;
};

// Function-local so that registrations from other translation units'
// static initialisers always find it constructed.
ClassRegistry& Registry()
{
    static ClassRegistry registry;
    return registry;
}

} // namespace

zx::afx::ClassRegistration::ClassRegistration(const CRuntimeClass* runtimeClass)
{
    ClassRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    // The key is a view of the class name, not a copy, so the name must outlive the registry; the
    // macros pass a literal. If a name is registered twice, emplace keeps the first entry.
    registry.byName.emplace(runtimeClass->m_lpszClassName, runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return nullptr;
    }
    return m_pfnCreateObject();
}

// The walk starts at this class, so a class counts as derived from itself. Records are compared by
// address, not by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        if (c == base)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (className == nullptr)
        return nullptr;
    ClassRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    if (auto it = registry.byName.find(className); it != registry.byName.end())
        return it->second;
    // CObject has no IMPLEMENT_ macro to register it, so its name is matched by hand.
    if (std::strcmp(className, CObject::classCObject.m_lpszClassName) == 0)
        return &CObject::classCObject;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className)
{
    const CRuntimeClass* runtimeClass = FromName(className);
    if (runtimeClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return runtimeClass->CreateObject();
}
