/*
 * Starts GoogleTest with the shared engine environment and a listener that resets state around
 * each test.
 */
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::EngineEnvironment());
    testing::UnitTest::GetInstance()->listeners().Append(new test::ResetListener());
    return RUN_ALL_TESTS();
}
