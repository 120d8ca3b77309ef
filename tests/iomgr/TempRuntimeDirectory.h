#pragma once
// A private runtime directory for one test: the service database and the
// device sockets go there, and any daemon a test left running is ended
// when it goes.
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempRuntimeDirectory {
public:
    TempRuntimeDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zavex-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        ::setenv("ZAVEX_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~TempRuntimeDirectory()
    {
        killLeftDaemons();
        ::unsetenv("ZAVEX_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempRuntimeDirectory(const TempRuntimeDirectory&) = delete;
    TempRuntimeDirectory& operator=(const TempRuntimeDirectory&) = delete;

    const std::string& path() const { return m_path; }

private:
    void killLeftDaemons()
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_path + "/services", error)) {
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line))
                if (line.starts_with("pid=") && line != "pid=0")
                    ::kill(std::stoi(line.substr(4)), SIGKILL);
        }
    }

    std::string m_path;
};
