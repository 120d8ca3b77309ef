/*
 * Checks how the text of a process's memory map becomes its list of module files. Each test hands
 * ModuleFilesOf an executable path and map text held in a string, so no running process is
 * involved, then compares the paths and image sizes that come back. The executable has to come
 * first, with the other files after it in address order, and an image's size reaches from its
 * lowest to its highest mapping.
 */
#include <gtest/gtest.h>

#include "platform/kernel32/ProcMaps.h"

namespace {

using zx::kernel32::ModuleFile;
using zx::kernel32::ModuleFilesOf;

std::vector<std::string> Paths(const std::vector<ModuleFile>& modules)
{
    std::vector<std::string> paths;
    for (const ModuleFile& module : modules)
        paths.push_back(module.path);
    return paths;
}

// Mixes lines that count with lines that must drop out: the heap and vdso have bracketed names,
// locale-archive has no executable mapping, one executable mapping has no path, and one line does
// not parse. Two paths contain blanks, two carry a deletion mark that the result leaves off, and
// the last line ends without a newline.
constexpr std::string_view kMaps =
    "55d0c0a00000-55d0c0a02000 r--p 00000000 08:01 100 /usr/bin/sleep\n"
    "55d0c0a02000-55d0c0a06000 r-xp 00002000 08:01 100 /usr/bin/sleep\n"
    "55d0c0a06000-55d0c0a08000 r--p 00006000 08:01 100 /usr/bin/sleep\n"
    "55d0c1000000-55d0c1021000 rw-p 00000000 00:00 0          [heap]\n"
    "7f1a00000000-7f1a00300000 r--p 00000000 08:01 200        /usr/lib/locale/locale-archive\n"
    "7f1a00400000-7f1a00428000 r--p 00000000 08:01 300        /usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7f1a00428000-7f1a005bd000 r-xp 00028000 08:01 300        /usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7f1a005bd000-7f1a00615000 r--p 001bd000 08:01 300        /usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7f1a00700000-7f1a00701000 r-xp 00000000 08:01 400        /opt/my plugins/lib two.so (deleted)\n"
    "7f1a00800000-7f1a00801000 r-xp 00000000 00:01 500        /memfd:jit (deleted)\n"
    "7f1a00900000-7f1a00901000 r-xp 00000000 00:00 0 \n"
    "this line does not parse\n"
    "7f1a00a00000-7f1a00a2a000 r--p 00000000 08:01 600        /usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2\n"
    "7f1a00a2a000-7f1a00a55000 r-xp 0002a000 08:01 600        /usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2\n"
    "7ffd12345000-7ffd12347000 r-xp 00000000 00:00 0          [vdso]";

TEST(ModuleFilesOf, ListsTheExecutableThenEveryExecutableFileInAddressOrder)
{
    auto modules = ModuleFilesOf("/usr/bin/sleep", kMaps);

    EXPECT_EQ(Paths(modules), (std::vector<std::string>{"/usr/bin/sleep", "/usr/lib/x86_64-linux-gnu/libc.so.6",
                                                        "/opt/my plugins/lib two.so", "/memfd:jit",
                                                        "/usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2"}));
    EXPECT_EQ(modules[0].sizeOfImage, 0x8000u) << "from the lowest to the highest mapping";
    // libc runs from 0x7f1a00400000 to 0x7f1a00615000, so its read-only parts count although only
    // one of its three mappings is executable.
    EXPECT_EQ(modules[1].sizeOfImage, 0x215000u);
}

TEST(ModuleFilesOf, TheExecutableComesFirstWhereverItIsMappedAndWhenItIsGone)
{
    struct Case {
        const char* name;
        std::string_view executable;
        std::string_view maps;
        std::vector<std::string> paths;
        DWORD executableSize;
    };
    // The executable keeps its entry even with no mappings, at size 0, and modules[0] below relies
    // on that. In the first case 0x5000 - 0x3000 gives 0x2000.
    const Case cases[] = {
        {"mapped above a library",
         "/bin/app",
         "1000-2000 r-xp 0 08:01 1 /lib/a.so\n3000-5000 r-xp 0 08:01 2 /bin/app\n",
         {"/bin/app", "/lib/a.so"},
         0x2000},
        {"unlinked executable",
         "/bin/app (deleted)",
         "3000-4000 r-xp 0 08:01 2 /bin/app (deleted)\n",
         {"/bin/app"},
         0x1000},
        {"no mappings at all", "/bin/app", "", {"/bin/app"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto modules = ModuleFilesOf(c.executable, c.maps);
        EXPECT_EQ(Paths(modules), c.paths);
        EXPECT_EQ(modules[0].sizeOfImage, c.executableSize);
    }
}

} // namespace
