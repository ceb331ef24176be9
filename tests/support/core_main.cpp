// main for logic tests: no Qt, but the same private folders as every other test.
#include "support/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    pennix::test::installTestHomeListener();
    return RUN_ALL_TESTS();
}
