// The scenarios' program: CTest runs one scenario per process by filter. A
// filter that selects none fails, so that a renamed scenario is not skipped
// in silence.

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        fprintf(stderr, "no scenario matches the filter\n");
        return 1;
    }
    return result;
}
