// The game tests' program. CTest runs it as a few shards; GoogleTest's own
// sharding deals out single tests in turn, so every shard would build every
// suite's game and stages again (many seconds each under the sanitizers).
// Here a shard takes whole suites instead: the suites in their order, cut
// into runs of about equal weight, so that suites sharing one game stay
// together and each game is built in one shard only.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A suite weighs its tests plus this much for the game it may build.
constexpr int kSuiteSetUpWeight = 3;

int EnvironmentNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    return *end == '\0' && number >= 0 && number < 1000000 ? static_cast<int>(number) : fallback;
}

// Sets the filter to this shard's suites and turns GoogleTest's own sharding
// off; nothing changes outside a sharded run.
void TakeWholeSuitesForThisShard() {
    const int shards = EnvironmentNumber("GTEST_TOTAL_SHARDS", 0);
    const int index = EnvironmentNumber("GTEST_SHARD_INDEX", -1);
    // A filter of one's own keeps GoogleTest's sharding of what it selects.
    const std::string filter = GTEST_FLAG_GET(filter);
    if (shards <= 1 || index < 0 || index >= shards || (filter != "*" && !filter.empty()))
        return;
    const testing::UnitTest& program = *testing::UnitTest::GetInstance();
    int totalWeight = 0;
    for (int suite = 0; suite < program.total_test_suite_count(); ++suite)
        totalWeight += program.GetTestSuite(suite)->total_test_count() + kSuiteSetUpWeight;

    // Suite by suite, a suite belongs to the shard in whose share of the
    // total weight its middle falls.
    std::string suites;
    int weightBefore = 0;
    for (int suite = 0; suite < program.total_test_suite_count(); ++suite) {
        const testing::TestSuite& testSuite = *program.GetTestSuite(suite);
        const int weight = testSuite.total_test_count() + kSuiteSetUpWeight;
        const long middle = 2L * weightBefore + weight;
        const int owner = static_cast<int>(middle * shards / (2L * totalWeight));
        weightBefore += weight;
        if (owner != index)
            continue;
        suites += suites.empty() ? "" : ":";
        suites += std::string(testSuite.name()) + ".*";
    }
    // A shard left without suites runs none.
    GTEST_FLAG_SET(filter, suites.empty() ? "-*" : suites);
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TakeWholeSuitesForThisShard();
    return RUN_ALL_TESTS();
}
