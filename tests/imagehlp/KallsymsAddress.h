#pragma once
// The running kernel's own address of a symbol, read from /proc/kallsyms,
// or 0 when it is not listed (or hidden).
#include <fstream>
#include <sstream>
#include <string>

namespace zx::testing {

inline unsigned long long KallsymsAddress(const std::string& wanted)
{
    std::ifstream in("/proc/kallsyms");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        unsigned long long address = 0;
        std::string type, name;
        if (fields >> std::hex >> address >> type >> name && name == wanted)
            return address;
    }
    return 0;
}

} // namespace zx::testing
