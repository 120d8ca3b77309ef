/*
 * Joins the platform's ProcessImage to the module walks and checks that the two agree on the
 * layout. ImageAccess answers the walks' queries and reads from an image built out of a plain list
 * of files. The tests then list modules and read names through it, including a handle array that
 * is too short and names at the length limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel32/LittleEndian.h"
#include "platform/kernel32/ProcessImage.h"
#include "process/ProcessEnum.h"

// The walks on the memory image the platform builds for a process, without
// /proc: whatever the platform serves, the walks must read as the loader
// data of that process.
namespace {

using zx::kernel32::ModuleFile;
using zx::kernel32::ProcessImage;

// Owns the image for its whole life. Handle and information class are ignored, as there is one
// process and one kind of query; only the buffer length is checked.
class ImageAccess : public CNativeProcessAccess {
public:
    explicit ImageAccess(const std::vector<ModuleFile>& files) : m_image(files) {}

    NTSTATUS QueryInformation(HANDLE, ULONG, PVOID buffer, ULONG length) override
    {
        if (length != PROCESS_BASIC_INFORMATION_SIZE)
            return STATUS_INFO_LENGTH_MISMATCH;
        auto* bytes = static_cast<BYTE*>(buffer);
        std::fill(bytes, bytes + length, 0);
        WriteLittleEndian<DWORD>(bytes + PROCESS_BASIC_ENVIRONMENT_OFFSET, ProcessImage::kEnvironmentBlock);
        return STATUS_SUCCESS;
    }

    BOOL ReadMemory(HANDLE, DWORD address, PVOID buffer, DWORD count) override
    {
        // A partly mapped and an unmapped range both end up as the same error, so the walks cannot
        // tell them apart.
        if (m_image.read(address, {static_cast<BYTE*>(buffer), count}) == ProcessImage::ReadResult::Ok)
            return TRUE;
        SetLastError(ERROR_PARTIAL_COPY);
        return FALSE;
    }

private:
    ProcessImage m_image;
};

HANDLE const kProcess = reinterpret_cast<HANDLE>(0x44);

TEST(PlatformImage, FortyModulesWithRoomForOne)
{
    std::vector<ModuleFile> files{{"/usr/bin/zavex", 0}};
    for (int i = 1; i < 40; ++i)
        files.push_back({"/usr/lib/lib" + std::to_string(i) + ".so", 0});
    ImageAccess access(files);
    DWORD modules[2] = {0, 0xDEAD};
    DWORD needed = 0;

    ASSERT_EQ(ListProcessModules(access, kProcess, modules, 4, &needed), TRUE);
    // 40 modules at 4 bytes each, although only one handle was stored.
    EXPECT_EQ(needed, 160u);
    EXPECT_EQ(modules[1], 0xDEADu);

    char name[256] = {};
    EXPECT_EQ(ReadModuleBaseNameA(access, kProcess, modules[0], name, 255), 5u);
    EXPECT_STREQ(name, "zavex");

    std::vector<DWORD> all(40);
    ASSERT_EQ(ListProcessModules(access, kProcess, all.data(), 160, &needed), TRUE);
    // The last handle leads to the last file, so list order follows file order. The new name and
    // its terminator overwrite the earlier one in the same buffer.
    EXPECT_EQ(ReadModuleBaseNameA(access, kProcess, all[39], name, 255), 8u);
    EXPECT_STREQ(name, "lib39.so");
}

TEST(PlatformImage, NamesAsLongAsAFileNameMayBe)
{
    struct Case {
        std::size_t length;
        DWORD expected;
        bool terminated;
    };
    // Linux allows 255 bytes in a file name. With 255 as the buffer size, 254 characters leave
    // room for the terminator and 255 do not, so the marker at index 255 must survive.
    for (Case c : {Case{254, 254, true}, Case{255, 255, false}}) {
        SCOPED_TRACE(c.length);
        std::string base(c.length, 'z');
        // The directory is there to be cut off: only the part after the last slash is the base
        // name.
        ImageAccess access({{"/opt/" + base, 0}});
        std::string buffer(256, '#');

        EXPECT_EQ(ReadModuleBaseNameA(access, kProcess, 0, buffer.data(), 255), c.expected);
        EXPECT_EQ(buffer.substr(0, c.length), base);
        EXPECT_EQ(buffer[c.length], c.terminated ? '\0' : '#');
    }
}

} // namespace
