// Which files root may run or believe: a folder and a file that only
// trusted owners control, reached without a link in the last place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/kernel32/FileTrust.h"
#include "platform/kernel32/WinError.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534; // nobody

// Sets or clears SUDO_UID for one case, restoring what was there.
class ScopedSudoUid {
public:
    explicit ScopedSudoUid(const char* value)
    {
        if (const char* old = std::getenv("SUDO_UID"))
            m_saved = old;
        if (value)
            ::setenv("SUDO_UID", value, 1);
        else
            ::unsetenv("SUDO_UID");
    }
    ~ScopedSudoUid()
    {
        if (m_saved)
            ::setenv("SUDO_UID", m_saved->c_str(), 1);
        else
            ::unsetenv("SUDO_UID");
    }

private:
    std::optional<std::string> m_saved;
};

class FileTrustTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zavex-trust-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A fresh folder (mode 0755) holding FILE (mode 0755).
    std::string freshFolder(const std::string& name)
    {
        const fs::path folder = m_root / name;
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0755);
        std::ofstream(folder / "FILE") << "contents\n";
        ::chmod((folder / "FILE").c_str(), 0755);
        return folder.string();
    }

    static DWORD open(const std::string& path, int flags = O_PATH)
    {
        zx::kernel32::UniqueFd file;
        const DWORD error = zx::kernel32::OpenTrustedFile(path, flags, file);
        EXPECT_EQ(static_cast<bool>(file), error == ERROR_SUCCESS) << path;
        return error;
    }

    fs::path m_root;
};

TEST_F(FileTrustTest, OnlyAFileAndFolderThatNoOtherUserControlsAreTrusted)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> bend;
        DWORD expected;
        bool needsRoot = false;
        const char* sudoUid = nullptr;
    };
    const Case cases[] = {
        {"the user's own file in the user's own folder", [](const std::string&) {}, ERROR_SUCCESS},
        {"a file the group may write", [](const std::string& f) { ::chmod((f + "/FILE").c_str(), 0775); },
         ERROR_ACCESS_DENIED},
        {"a file others may write", [](const std::string& f) { ::chmod((f + "/FILE").c_str(), 0757); },
         ERROR_ACCESS_DENIED},
        {"a folder others may write (the sticky bit changes nothing)",
         [](const std::string& f) { ::chmod(f.c_str(), 01777); }, ERROR_ACCESS_DENIED},
        {"a folder the group may write", [](const std::string& f) { ::chmod(f.c_str(), 0775); }, ERROR_ACCESS_DENIED},
        {"a link in the last place, to a trusted file",
         [](const std::string& f) {
             fs::rename(f + "/FILE", f + "/TARGET");
             fs::create_symlink(f + "/TARGET", f + "/FILE");
         },
         ERROR_ACCESS_DENIED},
        {"a directory",
         [](const std::string& f) {
             fs::remove(f + "/FILE");
             fs::create_directory(f + "/FILE");
         },
         ERROR_ACCESS_DENIED},
        {"a FIFO, refused without blocking",
         [](const std::string& f) {
             fs::remove(f + "/FILE");
             ::mkfifo((f + "/FILE").c_str(), 0600);
         },
         ERROR_ACCESS_DENIED},
        {"no file", [](const std::string& f) { fs::remove(f + "/FILE"); }, ERROR_FILE_NOT_FOUND},
        {"a file of another user",
         [](const std::string& f) { ASSERT_EQ(::chown((f + "/FILE").c_str(), kOtherUser, 0), 0); }, ERROR_ACCESS_DENIED,
         true},
        {"a folder of another user", [](const std::string& f) { ASSERT_EQ(::chown(f.c_str(), kOtherUser, 0), 0); },
         ERROR_ACCESS_DENIED, true},
        {"under sudo, the invoking user's file and folder",
         [](const std::string& f) {
             ASSERT_EQ(::chown(f.c_str(), kOtherUser, 0), 0);
             ASSERT_EQ(::chown((f + "/FILE").c_str(), kOtherUser, 0), 0);
         },
         ERROR_SUCCESS, true, "65534"},
        {"under sudo, another user's file",
         [](const std::string& f) { ASSERT_EQ(::chown((f + "/FILE").c_str(), kOtherUser, 0), 0); }, ERROR_ACCESS_DENIED,
         true, "1000"},
        {"a SUDO_UID that is not a number",
         [](const std::string& f) { ASSERT_EQ(::chown((f + "/FILE").c_str(), kOtherUser, 0), 0); }, ERROR_ACCESS_DENIED,
         true, "65534x"},
    };
    int index = 0;
    for (const auto& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can hand a file to another user
        const std::string folder = freshFolder("case" + std::to_string(index++));
        c.bend(folder);
        ScopedSudoUid sudo(c.sudoUid);
        EXPECT_EQ(open(folder + "/FILE"), c.expected) << c.what;
        EXPECT_EQ(open(folder + "/FILE", O_RDONLY), c.expected) << c.what << ", opened for reading";
    }
}

// Anyone may set SUDO_UID in their own environment: it names a trusted
// owner only for root.
TEST_F(FileTrustTest, SudoInvokersCountOnlyForRoot)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(3);
        ::setenv("SUDO_UID", "4242", 1);
        struct stat entry {};
        entry.st_uid = 4242;
        entry.st_mode = S_IFREG | 0755;
        ::_exit(zx::kernel32::CheckTrustedEntry(entry) == ERROR_ACCESS_DENIED ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileTrustTest, ARelativePathIsTakenFromTheCurrentFolder)
{
    const std::string folder = freshFolder("here");
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    EXPECT_EQ(open("FILE"), ERROR_SUCCESS);
    ::chmod(".", 0777);
    EXPECT_EQ(open("FILE"), ERROR_ACCESS_DENIED) << "the current folder follows the same rule";
    fs::current_path(saved);
}

TEST_F(FileTrustTest, APrivateDirectoryIsTheUsersOwnAndClosedToEveryoneElse)
{
    struct Case {
        mode_t mode;
        bool otherOwner;
        DWORD expected;
    };
    const Case cases[] = {
        {0700, false, ERROR_SUCCESS},
        {0710, false, ERROR_ACCESS_DENIED},
        {0701, false, ERROR_ACCESS_DENIED},
        {0700, true, ERROR_ACCESS_DENIED},
    };
    int index = 0;
    for (const auto& c : cases) {
        if (c.otherOwner && ::geteuid() != 0)
            continue;
        const fs::path folder = m_root / ("private" + std::to_string(index++));
        fs::create_directory(folder);
        ::chmod(folder.c_str(), c.mode);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(folder.c_str(), kOtherUser, 0), 0);
        }
        zx::kernel32::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(fd);
        EXPECT_EQ(zx::kernel32::CheckPrivateDirectory(fd.get()), c.expected) << std::oct << c.mode << c.otherOwner;
    }
}

} // namespace
