#pragma once
// Test support: a temporary directory of symbol files, put on the engine's
// search path for the life of the object, and the text of such files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/imagehlp/SymbolSearch.h"
#include "platform/kernel32/kernel32.h"

namespace zx::testing {

class ScopedSymbolPath {
public:
    ScopedSymbolPath()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zavex-symbols-XXXXXX").string();
        m_directory = ::mkdtemp(pattern.data()) ? pattern : std::string();
        if (const char* previous = std::getenv(imagehlp::kSymbolPathVariable))
            m_previous = previous;
        ::setenv(imagehlp::kSymbolPathVariable, m_directory.c_str(), 1);
    }
    ~ScopedSymbolPath()
    {
        if (m_previous)
            ::setenv(imagehlp::kSymbolPathVariable, m_previous->c_str(), 1);
        else
            ::unsetenv(imagehlp::kSymbolPathVariable);
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
    ScopedSymbolPath(const ScopedSymbolPath&) = delete;
    ScopedSymbolPath& operator=(const ScopedSymbolPath&) = delete;

    const std::string& directory() const { return m_directory; }

    std::string write(const std::string& fileName, const std::string& text) const
    {
        const auto path = m_directory + "/" + fileName;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string m_directory;
    std::optional<std::string> m_previous;
};

struct TestSymbol {
    unsigned long long address;
    std::string name;
    char type = 'T';
};

inline std::string SymbolFileText(const std::string& kind, const std::vector<TestSymbol>& symbols,
                                  const std::string& module = "ntoskrnl.exe")
{
    std::string text = "# made by a test\nzavex-symbols 1\nkind " + kind + "\nmodule " + module + "\n";
    char line[64];
    for (const auto& symbol : symbols) {
        std::snprintf(line, sizeof line, "%016llx %c ", symbol.address, symbol.type);
        text += line + symbol.name + "\n";
    }
    return text;
}

// The kernel image as the system names it: the system directory, a
// backslash and the file name.
inline std::string KernelImagePath()
{
    char directory[MAX_PATH];
    GetSystemDirectoryA(directory, MAX_PATH);
    return std::string(directory) + "\\ntoskrnl.exe";
}

} // namespace zx::testing
