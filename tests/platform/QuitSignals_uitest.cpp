#include "platform/QuitSignals.h"

#include "support/QtTestHelpers.h"

#include <csignal>
#include <gtest/gtest.h>

namespace pennix {
namespace {

TEST(QuitSignals, EachQuitSignalBecomesOneRequestOnTheEventLoop)
{
    QuitSignals quit;
    ASSERT_TRUE(quit.installed());
    QuitSignals second;  // only one owner of the handlers per process
    EXPECT_FALSE(second.installed());
    std::vector<int> got;
    QObject::connect(&quit, &QuitSignals::quitRequested, [&](int sig) { got.push_back(sig); });
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        ASSERT_EQ(::raise(sig), 0);  // would end the test program without the handler
        EXPECT_TRUE(test::pumpUntil([&] { return !got.empty() && got.back() == sig; }, 5000)) << sig;
    }
    EXPECT_EQ(got, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
}

}  // namespace
}  // namespace pennix
