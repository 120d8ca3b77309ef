#pragma once
// A private runtime directory for a fuzz target's device sockets, made
// once and removed when the target exits.
#include <stdlib.h>

#include <filesystem>
#include <string>

class FuzzRuntimeDirectory {
public:
    FuzzRuntimeDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zavex-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ::abort();
        m_path = pattern;
        ::setenv("ZAVEX_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~FuzzRuntimeDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FuzzRuntimeDirectory(const FuzzRuntimeDirectory&) = delete;
    FuzzRuntimeDirectory& operator=(const FuzzRuntimeDirectory&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
