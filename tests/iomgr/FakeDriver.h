#pragma once
// A driver for tests: echoes its input after the code, or fails with a set
// status, and counts its calls.
#include <array>
#include <atomic>
#include <cstring>

#include "platform/iomgr/iomgr.h"
#include "platform/kernel32/LittleEndian.h"

class FakeDriver : public zx::iomgr::DeviceDriver {
public:
    static constexpr DWORD kFailingCode = 0x666;

    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes) override
    {
        ++calls;
        if (code == kFailingCode)
            return ERROR_INVALID_FUNCTION;
        // Reply: the code (4 bytes) then the input, as much as fits.
        std::array<BYTE, 4> codeBytes{};
        WriteLittleEndian(codeBytes.data(), code);
        std::size_t n = 0;
        for (std::size_t i = 0; i < codeBytes.size() && n < output.size(); ++i)
            output[n++] = codeBytes[i];
        for (std::size_t i = 0; i < input.size() && n < output.size(); ++i)
            output[n++] = input[i];
        bytes = static_cast<DWORD>(n);
        return ERROR_SUCCESS;
    }

    void onAllHandlesClosed() override { ++allClosed; }

    std::atomic<int> calls{0};
    std::atomic<int> allClosed{0};
};
