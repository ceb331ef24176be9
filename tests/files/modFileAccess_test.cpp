/*
 * Tests FileReadAll, FileWriteAll, FileExists and FolderExists against the per-test home folder
 * from support/TestHome. A read must return the byte count plus one, with a trailing zero added,
 * or -1 with a reason and the caller's buffer untouched. A write must replace the contents while
 * keeping permission bits and symlinks, and must leave the earlier file and its folder unchanged
 * on any failure, including a kill in the middle. Cases that need lost privileges, a lowered file
 * size limit or a changed signal handler run in forked children through runInChild, so those
 * process-wide changes never reach the test process.
 */
#include "files/modFileAccess.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pennix {
namespace {

using test::currentHome;
using test::folderEntries;
using test::runInChild;
using test::readFile;
using test::writeFile;

// Root of the current test home; the folder listings below expect it to hold app, home and runtime
// before a test adds anything.
std::string dir() { return currentHome().root; }

// Copies the characters only; no trailing zero is added.
ByteBuffer bytesOf(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

// Keeps the permission, setuid, setgid and sticky bits and drops the file type. The stat result is
// not checked, so a missing path gives 0 from the zeroed struct.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs `body` in a forked child and returns its wait status. The child never returns into GoogleTest.
// Permission refusals do not happen to root, and tests often run as root. Runs `body` in a forked
// child that has dropped to an unprivileged user (when it can), in a folder of its own that the
// child removes again. Returns the wait status; the body returns 0 for success.
int runWithoutPrivileges(const std::function<int(const std::string& folder)>& body)
{
    // Everything inside the lambda runs in the child, so dropping privileges cannot affect later
    // tests.
    return runInChild([&] {
        // Only root needs to drop privileges; an unprivileged run uses the current user as it is.
        if (::geteuid() == 0) {
            const gid_t nogroup = 65534;
            // Groups and gid must be changed before setuid, because after setuid the process no
            // longer has the right to change them. Code 20 marks a setup failure, kept apart from
            // the small codes the bodies return.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(65534) != 0) return 20;
        }
        // mkdtemp replaces the X's in place, which needs the writable buffer that data() gives.
        std::string folder = "/tmp/pennix-nopriv-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) return 21;
        const int result = body(folder);
        // The error_code overload keeps a failed cleanup from throwing; the body's result is
        // returned either way.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        return result;
    });
}

// ---- FileReadAll ----

struct ReadCase {
    const char* name;
    std::function<std::string()> make;  // makes the thing to read and returns its path
    // The return value FileReadAll must give: -1 for a refusal, otherwise the size plus one for
    // the trailing zero, e.g. "0123456789" gives 11.
    std::int64_t expected;
};

TEST(FileReadAll, CountsAndRefusals)
{
    // An empty file counts as a refusal just like a folder, a missing path, a FIFO or a device.
    const ReadCase cases[] = {
        {"ten bytes", [] { writeFile(dir() + "/ten", "0123456789"); return dir() + "/ten"; }, 11},
        {"empty file", [] { writeFile(dir() + "/empty", ""); return dir() + "/empty"; }, -1},
        {"folder", [] { return currentHome().documents; }, -1},
        {"missing", [] { return dir() + "/nothing-here"; }, -1},
        {"empty path", [] { return std::string(); }, -1},
        // Nobody writes to this FIFO: a blocking open or read would hang the test.
        {"FIFO", [] { ::mkfifo((dir() + "/fifo").c_str(), 0600); return dir() + "/fifo"; }, -1},
        {"device", [] { return std::string("/dev/null"); }, -1},
        {"endless device", [] { return std::string("/dev/zero"); }, -1},
        {"over the limit",
         [] {
             const std::string p = dir() + "/huge";
             writeFile(p, "");
             // One byte over kFileReadAllLimit must be refused.
             EXPECT_EQ(::truncate(p.c_str(), kFileReadAllLimit + 1), 0);  // sparse: costs no disk
             return p;
         },
         -1},
        {"exactly the limit",
         [] {
             const std::string p = dir() + "/limit";
             writeFile(p, "");
             // A file of exactly kFileReadAllLimit bytes is still read, giving kFileReadAllLimit +
             // 1.
             EXPECT_EQ(::truncate(p.c_str(), kFileReadAllLimit), 0);
             return p;
         },
         kFileReadAllLimit + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        // Filled in advance so that a failed read that cleared or partly filled the buffer would
        // show.
        ByteBuffer buffer = bytesOf("keep");
        std::string reason;
        const std::int64_t got = FileReadAll(path, buffer, &reason);
        EXPECT_EQ(got, c.expected);
        if (c.expected < 0) {
            EXPECT_EQ(buffer, bytesOf("keep")) << "a failed read must leave the buffer alone";
            EXPECT_FALSE(reason.empty());
        } else {
            // ASSERT stops the case here, so back() is never called on a buffer of the wrong size.
            ASSERT_EQ(static_cast<std::int64_t>(buffer.size()), got);
            EXPECT_EQ(buffer.back(), 0);
        }
    }
}

TEST(FileReadAll, BytesComeBackWithATrailingZero)
{
    // The length is given explicitly because the literal holds a zero byte; the six bytes also
    // cover CR LF and a byte above 0x7f, so FileReadAll must give 7.
    const std::string content("a\0b\r\n\xff", 6);
    writeFile(dir() + "/bin", content);
    ByteBuffer buffer;
    ASSERT_EQ(FileReadAll(dir() + "/bin", buffer), 7);
    // Compares everything except the added trailing zero.
    EXPECT_EQ(std::string(buffer.begin(), buffer.end() - 1), content);
    EXPECT_EQ(buffer.back(), 0);
}

TEST(FileReadAll, UnreadableFileFails)
{
    // Mode 0 stops only an unprivileged user, hence the child without privileges; codes 11 and 12
    // tell which check failed.
    const int status = runWithoutPrivileges([](const std::string& folder) {
        const std::string p = folder + "/secret";
        writeFile(p, "hidden");
        ::chmod(p.c_str(), 0);
        ByteBuffer buffer;
        std::string reason;
        if (FileReadAll(p, buffer, &reason) != -1) return 11;
        return reason.empty() ? 12 : 0;
    });
    // WIFEXITED separates a crashed child from a normal exit with a failure code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- FileWriteAll ----

TEST(FileWriteAll, WritesOnlyCountBytesOverALongerFile)
{
    const std::string p = dir() + "/out.txt";
    writeFile(p, "a much longer earlier content");
    const ByteBuffer ten = bytesOf("0123456789");
    // Only the first 3 of the ten bytes are written, and the longer earlier content must not
    // survive past them.
    ASSERT_EQ(FileWriteAll(p, ten, 3), 0);
    EXPECT_EQ(readFile(p), "012");
    // No temporary file may remain beside out.txt after the write.
    EXPECT_EQ(folderEntries(dir()), (std::vector<std::string>{"app", "home", "out.txt", "runtime"}));
}

TEST(FileWriteAll, CreatesANewFileAndWritesZeroBytes)
{
    const std::string p = dir() + "/new.txt";
    ASSERT_EQ(FileWriteAll(p, bytesOf("x"), 1), 0);
    EXPECT_EQ(readFile(p), "x");
    // A null buffer with a count of zero is accepted and empties the file without removing it.
    ASSERT_EQ(FileWriteAll(p, nullptr, 0), 0);
    EXPECT_TRUE(test::pathExists(p));
    EXPECT_EQ(readFile(p), "");
}

TEST(FileWriteAll, CountBeyondBufferWritesNothing)
{
    const std::string p = dir() + "/out.txt";
    writeFile(p, "old");
    std::string reason;
    // A count of 4 over a 3-byte buffer is refused before anything is written.
    EXPECT_EQ(FileWriteAll(p, bytesOf("abc"), 4, &reason), -1);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(readFile(p), "old");
}

TEST(FileWriteAll, KeepsPermissionBits)
{
    const std::string p = dir() + "/script.sh";
    writeFile(p, "old");
    ::chmod(p.c_str(), 0751);
    ASSERT_EQ(FileWriteAll(p, bytesOf("new"), 3), 0);
    // 0751 includes the execute bits, which a write that made a fresh file would lose.
    EXPECT_EQ(modeOf(p), 0751u);
    EXPECT_EQ(readFile(p), "new");
}

TEST(FileWriteAll, WritesThroughSymlinkAndKeepsTheLink)
{
    const std::string real = currentHome().documents + "/real.txt";
    const std::string link = dir() + "/link.txt";
    writeFile(real, "old");
    // The target is resolved from the link's own folder, so it assumes the documents folder is
    // home/Documents under dir().
    ASSERT_EQ(::symlink("home/Documents/real.txt", link.c_str()), 0);  // relative to the link's folder
    ASSERT_EQ(FileWriteAll(link, bytesOf("through"), 7), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    // A write that put a new file in place of the link would turn it into a plain file.
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a plain file";
    EXPECT_EQ(readFile(real), "through");
    // The temporary file used for the write must not remain beside the real file.
    EXPECT_EQ(folderEntries(currentHome().documents), std::vector<std::string>{"real.txt"});
}

TEST(FileWriteAll, FailuresLeaveTheEarlierFile)
{
    struct Case {
        const char* name;
        std::string path;
    };
    const std::string keep = dir() + "/keep.txt";
    writeFile(keep, "kept");
    // The FIFO is made by a lambda called at once, while the array is built.
    const Case cases[] = {
        {"missing folder", dir() + "/no/such/folder/file.txt"},
        {"onto a folder", currentHome().documents},
        {"onto a FIFO", [] { ::mkfifo((dir() + "/fifo").c_str(), 0600); return dir() + "/fifo"; }()},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_EQ(FileWriteAll(c.path, bytesOf("new"), 3, &reason), -1);
        EXPECT_FALSE(reason.empty());
    }
    // The "onto a folder" case must neither remove the documents folder nor leave anything in it.
    EXPECT_TRUE(FolderExists(currentHome().documents));
    EXPECT_TRUE(folderEntries(currentHome().documents).empty());
    EXPECT_EQ(readFile(keep), "kept");
    // The FIFO is the only entry added; no failed write may leave a temporary file behind.
    EXPECT_EQ(folderEntries(dir()), (std::vector<std::string>{"app", "fifo", "home", "keep.txt", "runtime"}));
}

TEST(FileWriteAll, UnwritableFolderFallsBackToWritingInPlace)
{
    // Mode 0555 on the folder stops an unprivileged user from creating a new file beside f.txt, so
    // the write must rewrite f.txt itself.
    const int status = runWithoutPrivileges([](const std::string& folder) {
        const std::string locked = folder + "/locked";
        ::mkdir(locked.c_str(), 0755);
        writeFile(locked + "/f.txt", "old content");
        ::chmod(locked.c_str(), 0555);
        const int result = FileWriteAll(locked + "/f.txt", bytesOf("new"), 3);
        const bool rewritten = readFile(locked + "/f.txt") == "new";
        const bool alone = folderEntries(locked) == std::vector<std::string>{"f.txt"};
        ::chmod(locked.c_str(), 0755);
        if (result != 0) return 11;
        if (!rewritten) return 12;
        return alone ? 0 : 13;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileWriteAll, Utf8PathRoundTrips)
{
    const std::string p = dir() + "/Grüße – 日本.txt";
    // "ü" takes two bytes in UTF-8, so the read gives 3.
    ASSERT_EQ(FileWriteAll(p, bytesOf("ü"), 2), 0);
    ByteBuffer buffer;
    ASSERT_EQ(FileReadAll(p, buffer), 3);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end() - 1), "ü");
    EXPECT_TRUE(FileExists(p));
}

// A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action kills the process. The write must
// fail with -1 whatever the caller did with that signal, and leave the earlier file as it was.
TEST(FileWriteAll, FileSizeLimitFailsCleanly)
{
    const std::string p = dir() + "/limited.txt";
    const std::string before(1000, 'o');
    // Both dispositions are tried; with the default one, a write that does not stop before the
    // limit kills the child.
    for (const bool ignoreSignal : {true, false}) {
        SCOPED_TRACE(ignoreSignal ? "SIGXFSZ ignored" : "SIGXFSZ default");
        writeFile(p, before);
        const int status = runInChild([&] {
            if (ignoreSignal) ::signal(SIGXFSZ, SIG_IGN);
            // The 8192-byte write below is twice this 4096-byte limit.
            const rlimit lim{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
            const ByteBuffer big(8192, 'n');
            std::string reason;
            if (FileWriteAll(p, big, big.size(), &reason) != -1) return 11;
            if (reason.empty()) return 12;
            return 0;
        });
        // A child killed by SIGXFSZ did not exit, and its signal number is reported.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(readFile(p), before);
        // No temporary file may remain after the refused write.
        EXPECT_EQ(folderEntries(dir()), (std::vector<std::string>{"app", "home", "limited.txt", "runtime"}));
    }
}

// A crash or kill in the middle of a save must not destroy what was there.
TEST(FileWriteAll, KilledWriterLeavesTheOldFile)
{
    const std::string folder = dir() + "/w";
    ::mkdir(folder.c_str(), 0755);
    const std::string p = folder + "/doc.txt";
    const std::string before = "the earlier content\r\n";
    writeFile(p, before);

    // The size is large enough that the write is still running when the child is killed.
    const std::size_t size = 512u * 1024 * 1024;  // untouched anonymous pages: no memory is used
    const pid_t pid = ::fork();
    // The child calls only _exit, so it never runs GoogleTest or exit handlers in the copied
    // process.
    if (pid == 0) {
        void* mem = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) ::_exit(10);
        FileWriteAll(p, static_cast<const unsigned char*>(mem), size);
        ::_exit(0);
    }
    // Kill as soon as the temporary file has some bytes, well before the write can finish.
    bool sawTemp = false;
    // Polls up to 20000 times, 100 µs apart, for any entry other than doc.txt that already holds
    // bytes, which is taken to be the temporary file.
    for (int i = 0; i < 20000 && !sawTemp; ++i) {
        for (const auto& name : folderEntries(folder)) {
            struct stat st {};
            if (name != "doc.txt" && ::stat((folder + "/" + name).c_str(), &st) == 0 && st.st_size > 0) sawTemp = true;
        }
        if (!sawTemp) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(sawTemp);
    // A writer that finished first would prove nothing about an interrupted save.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it could be killed";
    EXPECT_EQ(readFile(p), before);
}

// ---- existence tests ----

TEST(FileExists, FilesFoldersAndLinks)
{
    // good-link points at f in the same folder; dangling points at a name that does not exist.
    writeFile(dir() + "/f", "x");
    ::symlink("f", (dir() + "/good-link").c_str());
    ::symlink("missing", (dir() + "/dangling").c_str());
    struct Case {
        std::string path;
        bool file;
        bool folder;
    };
    // FileExists is true for a folder too, and both calls follow symlinks, so a dangling link
    // counts as missing.
    const Case cases[] = {
        {dir() + "/f", true, false},
        {currentHome().documents, true, true},
        {dir() + "/good-link", true, false},
        {dir() + "/dangling", false, false},
        {dir() + "/missing", false, false},
        {dir() + "/f/below-a-file", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path), c.file);
        EXPECT_EQ(FolderExists(c.path), c.folder);
    }
}

}  // namespace
}  // namespace pennix
