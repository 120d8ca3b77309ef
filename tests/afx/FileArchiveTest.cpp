// Files and archives over real files: what is written arrives whole, and a
// write that the medium refuses is reported, never taken for success.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/afx/afx.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own under /tmp, so tests cannot meet each other's files, and
// removes it with everything in it afterwards.
class FileArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zx-file-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable array. If it fails, SetUp ends here and m_folder stays empty.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error_code reports a failed removal through its argument instead of
        // throwing out of TearDown.
        fs::remove_all(m_folder, ignored);
    }
    // Reads the bytes as they are on disk, past CFile and CArchive, so a fault in those cannot
    // hide itself. A file that cannot be opened gives an empty string.
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path m_folder;
};

TEST_F(FileArchiveTest, StoredBytesArriveWholeAcrossTheBuffer)
{
    const fs::path path = m_folder / "out.txt";
    const std::string big(100, 'b');
    {
        // The file is declared before the archive because the archive works through a pointer to
        // it; leaving the block destroys the archive first.
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        // Ten rounds of 4 + 1 bytes make 50, which cross the end of a 16-byte buffer several
        // times, and the 100-byte string is larger than the whole buffer.
        CArchive ar(&file, CArchive::store, 16); // a small buffer: every path through it
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        for (int i = 0; i < 10; ++i) {
            ar.WriteString("cell");
            ar.Write("\t", 1);
        }
        ar.WriteString(big.c_str());
        ar.Write("\r\n", 2);
        ar.WriteString("");
        // The archive is closed before the file, so that bytes still in its buffer have an open
        // file to go to.
        EXPECT_TRUE(ar.Close());
        EXPECT_TRUE(file.Close());
    }
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += "cell\t";
    // 50 + 100 + 2 bytes in the order written; the empty string leaves no trace.
    EXPECT_EQ(Read(path), expected + big + "\r\n");

    // Creating again truncates.
    CFile again;
    ASSERT_TRUE(again.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(again.Close());
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileArchiveTest, LoadingReadsLinesAndBytes)
{
    const fs::path path = m_folder / "in.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before CFile opens it. The text has both kinds of line end, and a last line with none.
    std::ofstream(path, std::ios::binary) << "one\r\ntwo\nthree";
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    // "one\r" is exactly 4 bytes, so a full buffer ends between the \r and the \n that belong to
    // one line end.
    CArchive ar(&file, CArchive::load, 4);
    EXPECT_TRUE(ar.IsLoading());
    CString line;
    std::vector<std::string> lines;
    while (ar.ReadString(line))
        lines.emplace_back(line.View());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    char byte;
    EXPECT_EQ(ar.Read(&byte, 1), 0u);
}

TEST_F(FileArchiveTest, AFullDiskFailsTheArchiveAndEveryLaterWriteIsSkipped)
{
    CFile file;
    // /dev/full can be opened for writing, but writes to it fail for lack of space.
    ASSERT_TRUE(file.Open("/dev/full", CFile::modeCreate | CFile::modeWrite | CFile::modeNoTruncate));
    CArchive ar(&file, CArchive::store, 8);
    // 21 characters cannot fit in the 8-byte buffer, so the archive has to write to the device
    // here and not first in Close.
    ar.WriteString("more than eight bytes");
    EXPECT_EQ(ar.GetError(), ERROR_DISK_FULL);
    ar.WriteString("x");
    // Clearing the last error shows that Close sets ERROR_DISK_FULL itself; otherwise the value
    // could be left over from the failed write.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ar.Close());
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);

    // Unbuffered, the first write says so itself.
    CFile direct;
    ASSERT_TRUE(direct.Open("/dev/full", CFile::modeWrite));
    EXPECT_FALSE(direct.Write("x", 1));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
}

TEST_F(FileArchiveTest, OpenFailuresGiveTheirReason)
{
    struct Case {
        const char* what;
        fs::path path;
        UINT flags;
        DWORD error;
    } cases[] = {
        {"a folder that vanished", m_folder / "gone" / "x.txt", CFile::modeCreate | CFile::modeWrite,
         ERROR_FILE_NOT_FOUND},
        {"a missing file to read", m_folder / "missing.txt", CFile::modeRead, ERROR_FILE_NOT_FOUND},
        {"a path through a file", fs::path("/dev/null") / "x.txt", CFile::modeCreate | CFile::modeWrite,
         ERROR_PATH_NOT_FOUND},
        {"a folder to read", m_folder, CFile::modeRead, ERROR_ACCESS_DENIED},
    };
    // Each case gets a new CFile, and the last error is read straight after Open, before another
    // call can change it.
    for (const Case& c : cases) {
        CFile file;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_FALSE(file.IsOpen());
    }
    CFile empty;
    EXPECT_FALSE(empty.Open("", CFile::modeRead));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

// A pipe waits for its other end on the open and on every transfer; a
// socket can't be opened at all. Both are refused by name, at once, for
// reading and writing; a device such as /dev/null still opens.
TEST_F(FileArchiveTest, PipesAndSocketsAreRefusedWithoutWaiting)
{
    const fs::path fifo = m_folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = m_folder / "socket";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    alarm(60); // an open that waits ends the test here
    for (const fs::path& path : {fifo, socketPath})
        for (UINT flags : {UINT{CFile::modeRead}, UINT{CFile::modeCreate | CFile::modeReadWrite},
                           UINT{CFile::modeCreate | CFile::modeWrite}}) {
            CFile file;
            EXPECT_FALSE(file.Open(path.c_str(), flags)) << path << " flags " << flags;
            EXPECT_EQ(GetLastError(), ERROR_BAD_FILE_TYPE) << path << " flags " << flags;
        }
    alarm(0);
    close(listener);
    CFile device;
    ASSERT_TRUE(device.Open("/dev/null", CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_TRUE(device.Write("x", 1));
    CFileStatus status;
    ASSERT_TRUE(device.GetStatus(status));
    EXPECT_EQ(status.m_attribute & CFile::device, CFile::device);
    EXPECT_TRUE(device.Close());
}

TEST_F(FileArchiveTest, BackslashesSeparateFolders)
{
    fs::create_directories(m_folder / "sub");
    // Only the last separator is a backslash. On Linux it is a legal character in a name, so
    // without translation the result would be a file called "sub\file.txt" in m_folder; the exists
    // check below tells the two apart.
    std::string path = (m_folder / "sub").string() + "\\file.txt";
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(file.Write("x", 1));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(fs::exists(m_folder / "sub" / "file.txt"));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 1);
    EXPECT_EQ(status.m_attribute, CFile::normal);
    ASSERT_TRUE(CFile::GetStatus("/dev/full", status));
    // Only the device bit is compared, so other attribute bits may be set as well.
    EXPECT_EQ(status.m_attribute & CFile::device, CFile::device);
    EXPECT_TRUE(CFile::Remove(path.c_str()));
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));
}

// Read-only follows the file, not the rights of whoever asks: root may write
// anything, yet a file without write bits stays read-only for root too.
TEST_F(FileArchiveTest, ReadOnlyFollowsTheModeBitsForEveryUser)
{
    const struct {
        const char* what;
        fs::perms mode;
        bool readOnly;
    } cases[] = {
        {"no write bits", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
        {"nothing at all", fs::perms::none, true},
        {"the owner's write bit", fs::perms::owner_read | fs::perms::owner_write, false},
        {"write only", fs::perms::owner_write, false},
    };
    for (const auto& c : cases) {
        const fs::path path = m_folder / "file.txt";
        fs::remove(path);
        std::ofstream(path) << "kept";
        fs::permissions(path, c.mode, fs::perm_options::replace);
        CFileStatus status;
        ASSERT_TRUE(CFile::GetStatus(path.c_str(), status)) << c.what;
        EXPECT_EQ((status.m_attribute & CFile::readOnly) != 0, c.readOnly) << c.what;
    }
}

// A read-only medium, mounted in a mount namespace of a child process of
// its own, so that nothing outside the child sees it.
TEST_F(FileArchiveTest, AReadOnlyMediumIsReported)
{
    const fs::path mountPoint = m_folder / "ro";
    fs::create_directories(mountPoint);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: first a namespace of its own, then private propagation for the whole
        // tree, then the mount. Where / is shared, a mount made without MS_PRIVATE would spread
        // back to the parent's namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("zx-ro", mountPoint.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
            _exit(77);
        CFile file;
        const std::string path = (mountPoint / "x.txt").string();
        const bool refused = !file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // _exit ends the child at once. A plain return would let the forked copy go on through
        // TearDown, which deletes the folder, and through the remaining tests. GetLastError is
        // read only if Open was refused.
        _exit(refused && GetLastError() == ERROR_WRITE_PROTECT ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 77 is the child's own code for a mount that could not be set up, which says nothing about
    // CFile, so the test is skipped and does not fail.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "open on a read-only medium fails with ERROR_WRITE_PROTECT";
}

// A file without write bits is not opened for writing, not even by root,
// and is left whole; a file this open makes is written whatever the mask
// gave it.
TEST_F(FileArchiveTest, AFileWithoutWriteBitsIsNotOpenedForWriting)
{
    const fs::path kept = m_folder / "kept.txt";
    std::ofstream(kept) << "kept";
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    for (UINT flags : {UINT{CFile::modeCreate | CFile::modeWrite}, UINT{CFile::modeCreate | CFile::modeReadWrite},
                       UINT{CFile::modeWrite}, UINT{CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite}}) {
        CFile file;
        EXPECT_FALSE(file.Open(kept.c_str(), flags)) << "flags " << flags;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "flags " << flags;
    }
    EXPECT_EQ(Read(kept), "kept");
    CFile reader;
    EXPECT_TRUE(reader.Open(kept.c_str(), CFile::modeRead));

    const mode_t savedMask = umask(0222);
    CFile fresh;
    const bool made = fresh.Open((m_folder / "new.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    umask(savedMask);
    ASSERT_TRUE(made);
    EXPECT_TRUE(fresh.Write("new", 3));
    EXPECT_TRUE(fresh.Close());
    EXPECT_EQ(Read(m_folder / "new.txt"), "new");

    // A writable file is still emptied by a create.
    std::ofstream(m_folder / "old.txt") << "old contents";
    CFile replaced;
    ASSERT_TRUE(replaced.Open((m_folder / "old.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(replaced.Close());
    EXPECT_EQ(Read(m_folder / "old.txt"), "");
}

// A file on a medium mounted read-only is read-only whatever its mode bits.
TEST_F(FileArchiveTest, AFileOnAReadOnlyMountIsReadOnly)
{
    const fs::path mountPoint = m_folder / "ro";
    fs::create_directories(mountPoint);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("zx-ro", mountPoint.c_str(), "tmpfs", 0, nullptr) != 0)
            _exit(77);
        const std::string path = (mountPoint / "x.txt").string();
        std::ofstream(path) << "kept";
        fs::permissions(path, fs::perms::all, fs::perm_options::replace);
        if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            _exit(77);
        CFileStatus status;
        _exit(CFile::GetStatus(path.c_str(), status) && (status.m_attribute & CFile::readOnly) != 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a writable file on a read-only mount did not read as read-only";
}

} // namespace
