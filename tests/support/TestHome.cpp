/*
 * Keeps one TestHome for the running test in g_home. A GoogleTest listener makes a fresh mkdtemp
 * folder at each test start, points HOME, XDG_* and PENNIX_APP_DIR into it, and removes it at test
 * end. Removed roots are remembered so removeAllTestHomes can sweep them again at exit. The rest
 * are small file and process helpers.
 */
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pennix::test {
namespace {

namespace fs = std::filesystem;

TestHome g_home;
std::vector<std::string> g_removedRoots;  // roots already removed once, to sweep again at exit

std::string makeRoot()
{
    std::string pattern = (fs::temp_directory_path() / "pennix-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern's buffer becomes the new folder's name;
    // on failure the test start throws.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

class HomeListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Clearing first means no path from the previous test survives.
        g_home = {};
        g_home.root = makeRoot();
        g_home.home = g_home.root + "/home";
        g_home.desktop = g_home.home + "/Desktop";
        g_home.documents = g_home.home + "/Documents";
        g_home.dataHome = g_home.home + "/.local/share";
        g_home.appDir = g_home.root + "/app";
        const std::string config = g_home.home + "/.config";
        const std::string cache = g_home.home + "/.cache";
        const std::string runtime = g_home.root + "/runtime";
        for (const auto& dir : {g_home.desktop, g_home.documents, g_home.dataHome, g_home.appDir, config, cache, runtime})
            fs::create_directories(dir);
        // The runtime folder is made owner-only, as the XDG base-directory rules expect of
        // $XDG_RUNTIME_DIR.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("HOME", g_home.home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", g_home.dataHome.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("PENNIX_APP_DIR", g_home.appDir.c_str(), 1);
    }

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        std::error_code ec;
        // Tests may make folders read-only to provoke failures; give them back before removal.
        for (auto it = fs::recursive_directory_iterator(g_home.root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Symlinks are skipped so that no folder outside the root gains rights. Any error left
            // in ec ends the walk, and removal is still tried.
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        // The root is kept only when the test failed and PENNIX_KEEP_TEST_HOME is set. Otherwise
        // it is removed and queued for the exit sweep.
        if (info.result()->Passed() || std::getenv("PENNIX_KEEP_TEST_HOME") == nullptr) {
            fs::remove_all(g_home.root, ec);
            g_removedRoots.push_back(g_home.root);
        } else
            std::fprintf(stderr, "test folders kept in %s\n", g_home.root.c_str());
    }
};

}  // namespace

const TestHome& currentHome() { return g_home; }

void installTestHomeListener()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomeListener);
}

void removeAllTestHomes()
{
    std::error_code ec;
    // Errors are ignored, so a root that is already gone does not fail.
    for (const std::string& root : g_removedRoots) fs::remove_all(root, ec);
    g_removedRoots.clear();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool pathExists(const std::string& path)
{
    struct stat st {};
    // Uses lstat, so a dangling symlink still counts as present.
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    // readdir returns names in no set order; sorting lets tests compare lists directly.
    std::sort(names.begin(), names.end());
    return names;
}

int runInChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    // _exit skips atexit handlers and static destructors, so the child runs none of the parent's
    // cleanup and does not flush its buffered output a second time.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The raw wait status comes back; callers read the body's result with WIFEXITED and
    // WEXITSTATUS.
    return status;
}

}  // namespace pennix::test
