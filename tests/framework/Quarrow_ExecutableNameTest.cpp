// The executable's name without its extension, seen by this test program
// run again under other names, through hard links beside it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "PAL_Platform.h"
#include "Quarrow_Game.h"

namespace {

// Prints the name for the test below, which asks for it by name.
TEST(ExecutableNameProbe, DISABLED_Print) {
    std::printf("executable name: [%s]\n", Quarrow::Game::GetExecutableNameNoExtension().c_str());
}

// Standard output of the program at that path running the probe alone.
std::string RunProbe(const std::string& path) {
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX '" + path +
                                "' --gtest_filter=ExecutableNameProbe.DISABLED_Print "
                                "--gtest_also_run_disabled_tests 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

TEST(ExecutableName, OnlyAFinalLowerCaseExeIsRemoved) {
    const std::string directory = PAL::GetExecutableDirectory();
    const std::string self = directory + "/" + PAL::GetExecutableName();
    const std::string stem = "check_" + std::to_string(getpid());
    const struct {
        const char* suffix;
        const char* kept;
    } cases[] = {{".exe", ""}, {".EXE", ".EXE"}, {".Exe", ".Exe"}, {"", ""}, {".exe.exe", ".exe"}, {"exe", "exe"}};
    for (const auto& test : cases) {
        const std::string path = directory + "/" + stem + test.suffix;
        std::remove(path.c_str());
        ASSERT_EQ(link(self.c_str(), path.c_str()), 0) << path;
        const std::string output = RunProbe(path);
        std::remove(path.c_str());
        EXPECT_NE(output.find("executable name: [" + stem + test.kept + "]\n"), std::string::npos)
            << test.suffix << ": " << output;
    }
}

}  // namespace
