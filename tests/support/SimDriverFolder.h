#pragma once
// What a user's start-up from the driver's folder needs, kept private to a
// test: a runtime directory of its own and a folder with a copy of the sim
// driver running the test's script, made the current directory.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "capture/DriverService.h"

namespace zavex_test {

class SimDriverFolder {
public:
    // Fails the test when the sim driver was not built: the build always makes it.
    void create(const std::filesystem::path& simFolder, const std::string& prefix, const std::string& script)
    {
        namespace fs = std::filesystem;
        ASSERT_TRUE(fs::exists(simFolder / "ZAVEX.SYS")) << "the sim driver was not built";
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(driver());
        for (const auto& entry : fs::directory_iterator(simFolder))
            if (entry.is_regular_file() && entry.path().filename() != "zavex-sim.script")
                fs::copy_file(entry.path(), driver() / entry.path().filename());
        std::ofstream(driver() / "zavex-sim.script") << script;
        setenv("ZAVEX_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        m_saved = fs::current_path();
        fs::current_path(driver());
    }

    // Whatever a failing test left running goes with the folder.
    void remove()
    {
        if (m_root.empty())
            return;
        std::filesystem::current_path(m_saved);
        UnloadDriver("ZAVEX");
        unsetenv("ZAVEX_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        m_root.clear();
    }

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path driver() const { return m_root / "driver"; }

private:
    std::filesystem::path m_root, m_saved;
};

} // namespace zavex_test
