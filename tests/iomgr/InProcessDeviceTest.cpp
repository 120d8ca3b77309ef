#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "FakeDriver.h"
#include "platform/iomgr/DeviceWire.h"
#include "TempRuntimeDirectory.h"

namespace {

class InProcessDevice : public ::testing::Test {
protected:
    void SetUp() override { zx::iomgr::RegisterInProcessDevice("FAKE", driver); }
    void TearDown() override { zx::iomgr::UnregisterInProcessDevice("FAKE"); }

    HANDLE open(const char* path = R"(\\.\FAKE)", DWORD share = 0)
    {
        return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

    TempRuntimeDirectory runtime;
    // The fixture keeps its own reference, so a test can still read the counters once the driver
    // is registered.
    std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();
};

TEST_F(InProcessDevice, ControlReachesTheDriverWithItsBuffers)
{
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    std::array<BYTE, 2> input{7, 9};
    std::array<BYTE, 16> output{};
    DWORD bytes = 0;
    // FakeDriver answers 04 00 00 8F 07 09: the code with its lowest byte first, then the input.
    // That makes 6 bytes, although 16 were offered.
    ASSERT_TRUE(DeviceIoControl(device, 0x8F000004, input.data(), 2, output.data(), 16, &bytes, nullptr));
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(output[0], 0x04);
    EXPECT_EQ(output[3], 0x8F);
    EXPECT_EQ(output[4], 7);
    EXPECT_EQ(output[5], 9);

    EXPECT_FALSE(DeviceIoControl(device, FakeDriver::kFailingCode, nullptr, 0, nullptr, 0, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
    EXPECT_TRUE(CloseHandle(device));
}

TEST_F(InProcessDevice, ShareModeZeroIsExclusiveUntilClosed)
{
    HANDLE first = open();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(open(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Asking for FILE_SHARE_READ does not help here, since the first handle was opened with share
    // mode 0.
    EXPECT_EQ(open(R"(\\.\fake)", FILE_SHARE_READ), INVALID_HANDLE_VALUE) << "names are case-insensitive";
    CloseHandle(first);
    HANDLE again = open();
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST_F(InProcessDevice, BadOpensAndCallsFailWithTheirCodes)
{
    struct Case {
        const char* path;
        DWORD error;
    };
    const Case cases[] = {
        {R"(\\.\NOSUCH)", ERROR_FILE_NOT_FOUND},
        {R"(\\.\..\devices\FAKE)", ERROR_FILE_NOT_FOUND},
        {R"(\\.\)", ERROR_FILE_NOT_FOUND},
        {R"(C:\file.txt)", ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(open(c.path), INVALID_HANDLE_VALUE) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    EXPECT_EQ(CreateFileA(nullptr, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    DWORD bytes = 0;
    EXPECT_FALSE(DeviceIoControl(reinterpret_cast<HANDLE>(0x7770), 1, nullptr, 0, nullptr, 0, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 4, nullptr, 0, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    std::vector<BYTE> huge(zx::iomgr::wire::kMaxInputLength + 1);
    EXPECT_FALSE(DeviceIoControl(device, 1, huge.data(), static_cast<DWORD>(huge.size()), nullptr, 0, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    huge.resize(zx::iomgr::wire::kMaxOutputLength + 1);
    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 0, huge.data(), static_cast<DWORD>(huge.size()), &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(driver->calls, 0) << "a call with a missing or oversized buffer never reaches the driver";
    CloseHandle(device);
}

} // namespace
