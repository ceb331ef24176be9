#pragma once
// A temporary folder for one benchmark's files, removed when the benchmark ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace pennix::bench {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pennix-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Makes `root` the home (with Documents/Pennix and Desktop) and the program folder of everything
// this process starts from now on, so no benchmark touches the user's files.
inline void UseAsHomeAndProgramFolder(const std::string& root)
{
    const std::string home = root + "/home";
    std::filesystem::create_directories(home + "/Documents/Pennix");
    std::filesystem::create_directories(home + "/Desktop");
    std::filesystem::create_directories(root + "/app");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("PENNIX_APP_DIR", (root + "/app").c_str(), 1);
}

}  // namespace pennix::bench
