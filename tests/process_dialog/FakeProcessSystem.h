#pragma once
// A machine made of byte buffers for the process filter: a process list in
// the system's order, one memory image per process, and a record of what
// the dialog asked of it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "process/CProcessOpener.h"
#include "process/ProcessEnum.h"
#include "tests/process/FakeNativeProcess.h"

class FakeProcessSystem : public CNativeProcessAccess, public CProcessOpener {
public:
    // The order of the system's list is the order of the calls.
    void AddProcess(DWORD id, std::u16string imageName)
    {
        auto image = std::make_unique<FakeNativeProcess>();
        LayOutModules(*image, {{0x400000, std::move(imageName)}}, 0x400000);
        m_order.push_back(id);
        m_images[id] = std::move(image);
    }
    // Listed, opened, but its loader data cannot be read.
    void AddUnreadableProcess(DWORD id)
    {
        m_order.push_back(id);
        m_images[id] = std::make_unique<FakeNativeProcess>();
    }
    // Listed, but OpenProcess refuses it.
    void AddClosedProcess(DWORD id) { m_order.push_back(id); }
    void EndProcess(DWORD id)
    {
        std::erase(m_order, id);
        m_images.erase(id);
    }

    NTSTATUS listStatus = STATUS_SUCCESS;
    std::vector<std::string> calls; // "list", "privilege", "open N", "close N" in order
    std::vector<DWORD> openAccess;

    NTSTATUS QueryInformation(HANDLE process, ULONG informationClass, PVOID buffer, ULONG length) override
    {
        if (process != nullptr)
            return ImageOf(process)->QueryInformation(process, informationClass, buffer, length);
        calls.push_back("list");
        FakeNativeProcess system;
        system.records = ProcessRecords(m_order);
        system.systemStatus = listStatus;
        return system.QueryInformation(nullptr, informationClass, buffer, length);
    }
    BOOL ReadMemory(HANDLE process, DWORD address, PVOID buffer, DWORD count) override
    {
        return ImageOf(process)->ReadMemory(process, address, buffer, count);
    }

    void EnablePrivilege(LPCSTR name) override { calls.push_back(std::string("privilege ") + name); }
    HANDLE OpenProcess(DWORD access, BOOL, DWORD id) override
    {
        calls.push_back("open " + std::to_string(id));
        openAccess.push_back(access);
        if (!m_images.contains(id)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        return HandleOf(id);
    }
    BOOL CloseHandle(HANDLE handle) override
    {
        calls.push_back("close " + std::to_string(IdOf(handle)));
        return TRUE;
    }

    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

private:
    static HANDLE HandleOf(DWORD id) { return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x10000000u + id)); }
    static DWORD IdOf(HANDLE handle) { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(handle) - 0x10000000u); }
    FakeNativeProcess* ImageOf(HANDLE handle) { return m_images.at(IdOf(handle)).get(); }

    std::vector<DWORD> m_order;
    std::map<DWORD, std::unique_ptr<FakeNativeProcess>> m_images;
};
