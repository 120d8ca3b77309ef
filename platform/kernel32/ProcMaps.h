#pragma once
// Which image files a process has mapped, read from the text of
// /proc/PID/maps.
#include <string_view>
#include <vector>

#include "platform/kernel32/ProcessImage.h"

namespace zx::kernel32 {

// The main executable first, then every other file that has an executable
// mapping, in the order of its lowest mapping. Pseudo mappings ([vdso],
// [heap]), anonymous ones and data files (no executable mapping) are not
// images. Lines that do not parse are passed over.
std::vector<ModuleFile> ModuleFilesOf(std::string_view executablePath, std::string_view mapsText);

// A path as /proc shows it for a file that has been unlinked ends in this.
std::string_view WithoutDeletedMark(std::string_view path);

} // namespace zx::kernel32
