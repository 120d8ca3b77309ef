/*
 * Maps handle values to shared kernel objects in one process-wide table, each access under its
 * mutex.
 */
#include <mutex>
#include <unordered_map>

#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/kernel32.h"

namespace zx::kernel32 {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = 1;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable; // never destroyed: handles may be closed during exit
    return *table;
}

std::uintptr_t KeyOf(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

} // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    // The first keys are 4, 8 and 12; the counter only grows, and the lock keeps two inserts from
    // getting one key.
    std::uintptr_t key = table.next++ * 4;
    table.objects.emplace(key, std::move(object));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(KeyOf(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle)
{
    // Declared outside the block so that the callback, and the destructor if this was the last
    // reference, run after the table lock is released; either may use handles itself, and the
    // mutex is not recursive.
    std::shared_ptr<KernelObject> object;
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        auto it = table.objects.find(KeyOf(handle));
        if (it == table.objects.end())
            return false;
        object = std::move(it->second);
        table.objects.erase(it);
    }
    object->onHandleClosed();
    return true;
}

} // namespace zx::kernel32

BOOL CloseHandle(HANDLE handle)
{
    if (!zx::kernel32::RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Neither -1 nor -2 is a multiple of 4, so these two values are never in the table, and looking
// them up or closing them fails.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)); }
