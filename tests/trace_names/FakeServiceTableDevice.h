/*
 * Plays the driver behind a device handle, so a test can script a reply and read back what was
 * asked. answer encodes addresses into a reply, answerRaw takes the bytes as given, and fail makes
 * later requests return an error. control notes each request before it fails or copies.
 */
#pragma once
// Test support: an in-process driver that answers the service-table request
// with a prepared reply (or fails it) and records what it was asked.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/iomgr/iomgr.h"

namespace zx::testing {

class FakeServiceTableDevice : public iomgr::DeviceDriver {
public:
    void answer(const std::vector<DWORD>& addresses)
    {
        m_reply.assign(kServiceTableHeaderSize + kServiceTableEntrySize * addresses.size(), 0);
        EncodeServiceTableReply(addresses, m_reply);
    }
    void answerRaw(std::vector<BYTE> reply) { m_reply = std::move(reply); }
    void fail(DWORD error) { m_failure = error; }

    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytesReturned) override
    {
        ++requests;
        lastCode = code;
        lastInputSize = input.size();
        lastOutputSize = output.size();
        // Comes after the recording, so failed requests count too; bytesReturned is left as it
        // was.
        if (m_failure != ERROR_SUCCESS)
            return m_failure;
        // A reply longer than the caller's buffer is cut: 4096 bytes into 2048 reports 2048.
        const std::size_t length = std::min(m_reply.size(), output.size());
        std::memcpy(output.data(), m_reply.data(), length);
        bytesReturned = static_cast<DWORD>(length);
        return ERROR_SUCCESS;
    }

    int requests = 0;
    DWORD lastCode = 0;
    std::size_t lastInputSize = 0;
    std::size_t lastOutputSize = 0;

private:
    std::vector<BYTE> m_reply{0, 0};
    DWORD m_failure = ERROR_SUCCESS;
};

} // namespace zx::testing
