#include <gtest/gtest.h>

#include "engine/core/runtime/Context.h"

namespace {
// Every test starts on a fresh engine context: no objects, no instances, no
// listeners left over from the test before.
class FreshContext : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { bb::ResetContext(); }
    void OnTestEnd(const ::testing::TestInfo&) override { bb::ResetContext(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContext);
    return RUN_ALL_TESTS();
}
