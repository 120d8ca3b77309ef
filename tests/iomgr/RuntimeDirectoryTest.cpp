// The runtime directory as another local user might try to bend it: links
// in place of its folders, modes that let others in, a directory swapped
// after it was checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <string>
#include <string_view>

#include "FakeDriver.h"
#include "TempRuntimeDirectory.h"
#include "platform/iomgr/DeviceServer.h"
#include "platform/iomgr/PrivateFiles.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/kernel32/WinError.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

// Each test works with the runtime directory and, where needed, a sibling named after it with
// "-elsewhere" added. TearDown runs before the members are destroyed, so runtime.path() is still
// valid there.
class RuntimeDirectoryTest : public ::testing::Test {
protected:
    // A folder outside the runtime directory that a link could lead to.
    std::string elsewhere()
    {
        const std::string path = runtime.path() + "-elsewhere";
        fs::create_directories(path);
        // Mode 0700 whatever the umask, so that a refusal is due to the link and not to the folder
        // it leads to.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
        return path;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(runtime.path() + "-elsewhere", ignored);
    }

    // Only the status of create matters: a server that did get made is destroyed on return,
    // without serve having been called.
    static DWORD serveDevice()
    {
        std::unique_ptr<zx::iomgr::DeviceServer> server;
        return zx::iomgr::DeviceServer::create("SRV", std::make_shared<FakeDriver>(), server);
    }

    TempRuntimeDirectory runtime;
};

TEST_F(RuntimeDirectoryTest, LinksAndOpenModesAreRefusedWhereverTheyStand)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and are handed both paths.
        void (*bend)(const std::string& runtime, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"devices/ is a link",
         [](const std::string& r, const std::string& e) { fs::create_directory_symlink(e, r + "/devices"); }},
        {"services/ is a link",
         [](const std::string& r, const std::string& e) { fs::create_directory_symlink(e, r + "/services"); }},
        {"devices/ lets others in",
         [](const std::string& r, const std::string&) {
             fs::create_directory(r + "/devices");
             // Mode 0701: a single execute bit for others is enough to be refused.
             fs::permissions(r + "/devices", fs::perms::owner_all | fs::perms::others_exec, fs::perm_options::replace);
         }},
        {"the runtime directory lets others in",
         [](const std::string& r, const std::string&) {
             fs::permissions(r, fs::perms::owner_all | fs::perms::group_all, fs::perm_options::replace);
         }},
        // Only root can hand a folder to another user.
        {"services/ belongs to another user",
         [](const std::string& r, const std::string&) {
             fs::create_directory(r + "/services");
             // The mode is made correct at 0700, which leaves the owner as the only reason to
             // refuse.
             fs::permissions(r + "/services", fs::perms::owner_all, fs::perm_options::replace);
             // A failed ASSERT leaves only this lambda, not the test, so the checks in the loop
             // would still run.
             ASSERT_EQ(::chown((r + "/services").c_str(), kOtherUser, kOtherUser), 0);
         }},
    };
    for (const Case& c : cases) {
        // The case is recognised by the words in its text, so rewording it would lose the skip,
        // and chown would then fail for an ordinary user.
        if (std::string_view(c.what).find("another user") != std::string_view::npos && ::geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a folder to another user\n", c.what);
            continue;
        }
        std::error_code ignored;
        // Undoes the previous case. remove_all deletes a link itself and not what it leads to, so
        // the other folder survives. The mode is reset as well, because one case widens it.
        fs::remove_all(runtime.path() + "/devices", ignored);
        fs::remove_all(runtime.path() + "/services", ignored);
        fs::permissions(runtime.path(), fs::perms::owner_all, fs::perm_options::replace);
        const std::string other = elsewhere();
        c.bend(runtime.path(), other);

        zx::kernel32::UniqueFd devices, services;
        const DWORD deviceError = zx::iomgr::OpenDeviceDirectory(devices);
        const DWORD serviceError = zx::iomgr::OpenServiceDirectory(services);
        // One case bends only devices/ and another only services/, so a refusal from either call
        // is enough.
        EXPECT_TRUE(deviceError == ERROR_ACCESS_DENIED || serviceError == ERROR_ACCESS_DENIED) << c.what;
        // A device server is expected to fail only where devices/ itself was refused; a bad
        // services/ folder leaves this unchecked.
        if (deviceError == ERROR_ACCESS_DENIED) {
            EXPECT_EQ(serveDevice(), ERROR_ACCESS_DENIED) << c.what;
        }
        // Had a link been followed, folders or files made by the calls above would have turned up
        // here.
        EXPECT_TRUE(fs::is_empty(other)) << c.what << ": nothing was made where the link leads";
    }
}

TEST_F(RuntimeDirectoryTest, WhatIsOpenedStaysTheDirectoryThatWasChecked)
{
    zx::kernel32::UniqueFd services;
    // The runtime directory is fresh, so this call also makes services/. The descriptor it yields
    // stands for that very directory, whatever its path later leads to.
    ASSERT_EQ(zx::iomgr::OpenServiceDirectory(services), ERROR_SUCCESS);
    // Swapped for a folder of someone else's making after the check.
    const std::string moved = runtime.path() + "-elsewhere";
    // The rename moves the checked tree away and frees its old path for a lookalike. The new name
    // is the one TearDown removes.
    ASSERT_EQ(::rename(runtime.path().c_str(), moved.c_str()), 0);
    fs::create_directories(runtime.path() + "/services");

    // The write goes through the descriptor, so the file has to land in the moved tree, while the
    // lookalike at the old path stays empty.
    ASSERT_EQ(zx::iomgr::WritePrivateFile(services.get(), "ENTRY.service", "kept\n"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(moved + "/services/ENTRY.service"));
    EXPECT_FALSE(fs::exists(runtime.path() + "/services/ENTRY.service"));
    std::string text;
    EXPECT_EQ(zx::iomgr::ReadPrivateFile(services.get(), "ENTRY.service", 64, text), ERROR_SUCCESS);
    EXPECT_EQ(text, "kept\n");
}

TEST_F(RuntimeDirectoryTest, FilesAreMadePrivateAndLocksGoWithTheirHolder)
{
    zx::kernel32::UniqueFd devices;
    ASSERT_EQ(zx::iomgr::OpenDeviceDirectory(devices), ERROR_SUCCESS);
    {
        std::unique_ptr<zx::iomgr::DeviceServer> server;
        ASSERT_EQ(zx::iomgr::DeviceServer::create("SRV", std::make_shared<FakeDriver>(), server), ERROR_SUCCESS);
        // HolderOf gives the process id of the lock's holder, here this process, and 0 further
        // down once the lock file is gone.
        EXPECT_EQ(zx::iomgr::HolderOf(devices.get(), "SRV.lock"), static_cast<int>(::getpid()));
        for (const char* name : {"SRV", "SRV.lock"}) {
            struct stat st {};
            // Without AT_SYMLINK_NOFOLLOW a link under this name would be judged by the mode of
            // its target.
            ASSERT_EQ(::fstatat(devices.get(), name, &st, AT_SYMLINK_NOFOLLOW), 0) << name;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
        }
        std::unique_ptr<zx::iomgr::DeviceServer> second;
        // A name can be served once at a time, even within one process. When the block ends, the
        // first server goes and takes its socket and lock file with it.
        EXPECT_EQ(zx::iomgr::DeviceServer::create("SRV", std::make_shared<FakeDriver>(), second), ERROR_ALREADY_EXISTS);
    }
    EXPECT_FALSE(fs::exists(runtime.path() + "/devices/SRV.lock"));
    EXPECT_FALSE(fs::exists(runtime.path() + "/devices/SRV"));
    EXPECT_EQ(zx::iomgr::HolderOf(devices.get(), "SRV.lock"), 0);

    ASSERT_EQ(zx::iomgr::WritePrivateFile(devices.get(), "NOTE", "1\n"), ERROR_SUCCESS);
    struct stat st {};
    ASSERT_EQ(::fstatat(devices.get(), "NOTE", &st, 0), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A planted link or a directory is no file of ours.
    ASSERT_EQ(::symlinkat("/etc/passwd", devices.get(), "LINK"), 0);
    ASSERT_EQ(::mkdirat(devices.get(), "DIR", 0700), 0);
    std::string text;
    // The link's target can be read by everyone, so the refusal comes from the link and not from
    // missing rights.
    EXPECT_EQ(zx::iomgr::ReadPrivateFile(devices.get(), "LINK", 4096, text), ERROR_INVALID_DATA);
    EXPECT_EQ(zx::iomgr::ReadPrivateFile(devices.get(), "DIR", 4096, text), ERROR_INVALID_DATA);
}

TEST_F(RuntimeDirectoryTest, ALockGoesWithItsHolderAndTheNextTakesItByName)
{
    zx::kernel32::UniqueFd devices;
    ASSERT_EQ(zx::iomgr::OpenDeviceDirectory(devices), ERROR_SUCCESS);
    zx::iomgr::LockFile first;
    ASSERT_EQ(first.acquire(devices.get(), "L.lock", false), ERROR_SUCCESS);
    zx::iomgr::LockFile second;
    // Both objects live in one process, so the lock has to hold between objects. A POSIX record
    // lock belongs to the process and would let the second one in.
    EXPECT_EQ(second.acquire(devices.get(), "L.lock", false), ERROR_SHARING_VIOLATION);
    first.release();
    // An object whose acquire failed can be used for another try.
    ASSERT_EQ(second.acquire(devices.get(), "L.lock", false), ERROR_SUCCESS);
    zx::iomgr::LockFile third;
    // Had the second locked a file that no longer bears this name, the third could make a new file
    // under it and lock that too, leaving two holders.
    EXPECT_EQ(third.acquire(devices.get(), "L.lock", false), ERROR_SHARING_VIOLATION)
        << "the second holds the file the name leads to";
}

} // namespace
