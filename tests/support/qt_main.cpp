// main for window and platform tests: a real QApplication on the offscreen platform.
#include "support/TestHome.h"

#include <QApplication>
#include <QEvent>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <gtest/gtest.h>

namespace {

// Runs before the home listener removes the test's folders (GoogleTest ends listeners in reverse),
// so deferred deletes and pending settings writes of Qt land inside the test's own folders.
class FlushQtListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    pennix::test::installTestHomeListener();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FlushQtListener);
    int status = 0;
    std::string exitHome = (std::filesystem::temp_directory_path() / "pennix-test-exit-XXXXXX").string();
    if (::mkdtemp(exitHome.data()) == nullptr) return 2;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
        // Qt writes its own settings once more at exit; give that write a folder that is removed after.
        ::setenv("HOME", exitHome.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", exitHome.c_str(), 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(exitHome, ec);
    pennix::test::removeAllTestHomes();
    return status;
}
