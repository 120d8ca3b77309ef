/*
 * Supplies a fixed table that maps platform constant names to their numbers, built once and shared
 * read-only with every caller.
 */
#include "tools/rc/PlatformNames.h"

namespace zx::rc {

const std::map<std::string, long>& PlatformNames()
{
    // Initialised on the first call, which C++ makes thread-safe; later calls get the same map, so
    // the returned reference stays valid while the program runs. The lambda fills a local,
    // non-const map first, because the loop below still has to add to it.
    static const std::map<std::string, long> names = [] {
        std::map<std::string, long> n{
            {"IDOK", 1},
            {"IDCANCEL", 2},
            {"IDABORT", 3},
            {"IDRETRY", 4},
            {"IDIGNORE", 5},
            {"IDYES", 6},
            {"IDNO", 7},
            {"IDC_STATIC", -1},
            {"VK_BACK", 0x08},
            {"VK_TAB", 0x09},
            {"VK_RETURN", 0x0D},
            {"VK_ESCAPE", 0x1B},
            {"VK_SPACE", 0x20},
            {"VK_PRIOR", 0x21},
            {"VK_NEXT", 0x22},
            {"VK_END", 0x23},
            {"VK_HOME", 0x24},
            {"VK_LEFT", 0x25},
            {"VK_UP", 0x26},
            {"VK_RIGHT", 0x27},
            {"VK_DOWN", 0x28},
            {"VK_INSERT", 0x2D},
            {"VK_DELETE", 0x2E},
            {"LANG_NEUTRAL", 0},
            {"SUBLANG_NEUTRAL", 0},
            {"SUBLANG_DEFAULT", 1},
            {"LANG_ENGLISH", 0x09},
            {"SUBLANG_ENGLISH_US", 0x01},
            {"VS_VERSION_INFO", 1},
            {"VOS_UNKNOWN", 0},
            {"VOS__WINDOWS32", 0x4},
            {"VOS_NT", 0x40000},
            {"VOS_NT_WINDOWS32", 0x40004},
            {"VFT_UNKNOWN", 0},
            {"VFT_APP", 1},
            {"VFT_DLL", 2},
            {"VFT2_UNKNOWN", 0},
            {"VS_FF_DEBUG", 0x1},
            {"VS_FF_PRERELEASE", 0x2},
            {"VS_FFI_FILEFLAGSMASK", 0x3F},
        };
        // Function key codes are consecutive, so 0x6F + f gives 0x70 for VK_F1 and 0x7B for
        // VK_F12.
        for (int f = 1; f <= 12; ++f)
            n["VK_F" + std::to_string(f)] = 0x6F + f;
        return n;
    }();
    return names;
}

} // namespace zx::rc
