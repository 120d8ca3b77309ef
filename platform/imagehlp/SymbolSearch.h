#pragma once
// Where the engine looks for an image's symbols. Pure: the caller supplies
// the environment and the system directory.
#include <string>
#include <string_view>
#include <vector>

namespace zx::imagehlp {

// The environment variable with the engine's own search directories,
// separated by ':'.
constexpr const char* kSymbolPathVariable = "ZAVEX_SYMBOL_PATH";
constexpr const char* kRunningKernelSymbols = "/proc/kallsyms";

struct ImagePath {
    std::string directory; // '/'-separated, no trailing separator
    std::string baseName;  // "ntoskrnl.exe"
};

// Both separators name directories: the system's paths use '\'.
ImagePath SplitImagePath(std::string_view imageName);

// "ntoskrnl.exe" gives "ntoskrnl.sym"; a name without extension gets ".sym".
std::string SymbolFileName(std::string_view baseName);
// "ntoskrnl.exe" gives "ntoskrnl", cut to fit the module record.
std::string ModuleNameOf(std::string_view baseName);

// Image names compare as the system's file names do: case aside.
bool SameImageName(std::string_view a, std::string_view b);

// ntoskrnl.exe in the system directory stands for the running kernel.
bool IsRunningKernelImage(const ImagePath& image, std::string_view systemDirectory);

// Symbol files to try, in order: the caller's search path (';'-separated),
// the environment's (':'-separated), then the current directory.
std::vector<std::string> SymbolFileCandidates(std::string_view baseName, std::string_view userSearchPath,
                                              std::string_view environmentPath);

} // namespace zx::imagehlp
