/*
 * Checks the pure string rules behind the symbol search, without touching the disk: an image path
 * is split, a symbol file name is derived from its last part, and candidate paths are listed in
 * search order. The split also decides whether an image counts as the running kernel.
 */
#include "platform/imagehlp/SymbolSearch.h"

#include <gtest/gtest.h>

namespace zx::imagehlp {
namespace {

TEST(SymbolSearchTest, SplitsPathsWithEitherSeparator)
{
    // The split is at the last separator of either kind. Backslashes in the directory become
    // slashes and separators at its end are dropped, but a root stays "/" and a doubled slash
    // further in is kept.
    const struct {
        const char* path;
        const char* directory;
        const char* baseName;
    } cases[] = {
        {"/usr/lib/zavex/system32\\ntoskrnl.exe", "/usr/lib/zavex/system32", "ntoskrnl.exe"},
        {"C:\\dir\\sub\\image.dll", "C:/dir/sub", "image.dll"},
        {"/ntoskrnl.exe", "/", "ntoskrnl.exe"},
        {"ntoskrnl.exe", "", "ntoskrnl.exe"},
        {"a//b/\\c.exe", "a//b", "c.exe"},
    };
    for (const auto& c : cases) {
        const auto split = SplitImagePath(c.path);
        EXPECT_EQ(split.directory, c.directory) << c.path;
        EXPECT_EQ(split.baseName, c.baseName) << c.path;
    }
}

TEST(SymbolSearchTest, NamesFollowTheImage)
{
    EXPECT_EQ(SymbolFileName("ntoskrnl.exe"), "ntoskrnl.sym");
    EXPECT_EQ(SymbolFileName("vmlinux"), "vmlinux.sym");
    // Only the last extension is replaced; a name without one gets .sym appended.
    EXPECT_EQ(SymbolFileName("a.b.exe"), "a.b.sym");
    EXPECT_EQ(ModuleNameOf("ntoskrnl.exe"), "ntoskrnl");
    // Cut to 31 characters, which with the terminator fill the 32-byte ModuleName of
    // IMAGEHLP_MODULE.
    EXPECT_EQ(ModuleNameOf(std::string(40, 'x') + ".exe"), std::string(31, 'x'));
}

TEST(SymbolSearchTest, OnlyTheSystemDirectorysKernelIsTheRunningKernel)
{
    const std::string system = "/usr/lib/zavex/system32";
    EXPECT_TRUE(IsRunningKernelImage(SplitImagePath(system + "\\ntoskrnl.exe"), system));
    // The file name matches in any case, and a slash at the end of the system directory makes no
    // difference.
    EXPECT_TRUE(IsRunningKernelImage(SplitImagePath(system + "/NTOSKRNL.EXE"), system + "/"));
    EXPECT_FALSE(IsRunningKernelImage(SplitImagePath("/tmp\\ntoskrnl.exe"), system));
    EXPECT_FALSE(IsRunningKernelImage(SplitImagePath(system + "\\hal.dll"), system));
    EXPECT_FALSE(IsRunningKernelImage(SplitImagePath("ntoskrnl.exe"), system));
}

TEST(SymbolSearchTest, CallerThenEnvironmentThenCurrentDirectory)
{
    const std::vector<std::string> expected{"C:/syms/ntoskrnl.sym",  "/user/ntoskrnl.sym", "/env/one/ntoskrnl.sym",
                                            "/env/two/ntoskrnl.sym", "/ntoskrnl.sym",      "ntoskrnl.sym"};
    // The caller's list is split at semicolons, so the colon in "C:" survives, while the
    // environment's is split at colons. Empty entries are skipped, and "/" doesn't turn into
    // "//ntoskrnl.sym".
    EXPECT_EQ(SymbolFileCandidates("ntoskrnl.exe", "C:\\syms;;/user/", "/env/one::/env/two/:/"), expected);
    EXPECT_EQ(SymbolFileCandidates("ntoskrnl.exe", "", ""), std::vector<std::string>{"ntoskrnl.sym"});
}

} // namespace
} // namespace zx::imagehlp
