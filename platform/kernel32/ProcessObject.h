#pragma once
// The kernel object behind a process handle from OpenProcess. ntdll's
// process queries read it too.
#include <memory>

#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/ProcessImage.h"

namespace zx::kernel32 {

class ProcessObject : public KernelObject {
public:
    // pidFd: a descriptor that refers to this very process (not to a later
    // one with the same id), or -1 where the kernel has none; owned.
    ProcessObject(DWORD processId, DWORD access, int pidFd, ProcessImage image);
    ~ProcessObject() override;
    ProcessObject(const ProcessObject&) = delete;
    ProcessObject& operator=(const ProcessObject&) = delete;

    DWORD processId() const { return m_processId; }
    bool grants(DWORD rights) const { return (m_access & rights) == rights; }
    const ProcessImage& image() const { return m_image; }
    bool hasEnded() const;

private:
    const DWORD m_processId;
    const DWORD m_access;
    const int m_pidFd;
    const ProcessImage m_image;
};

std::shared_ptr<ProcessObject> LookupProcess(HANDLE handle);

} // namespace zx::kernel32
