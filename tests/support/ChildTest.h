#pragma once
// Runs one test of this program in a child process, for what a process can
// set up only once: OpenAL reads its configuration at its first call.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

// Runs the named test (a DISABLED_ one, so that the parent's run skips it)
// with the given variables set (an empty value unsets one). Returns the
// child's exit status, or -1 when it could not run.
inline int RunChildTest(const std::string& testName, const std::map<std::string, std::string>& variables) {
    // The child runs its one test whole, whatever shard this process runs.
    const std::set<std::string> shardVariables = {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (variables.count(name) == 0 && shardVariables.count(name) == 0)
            environment.push_back(text);
    }
    for (const auto& variable : variables) {
        if (!variable.second.empty())
            environment.push_back(variable.first + "=" + variable.second);
    }
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testName;
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* arguments[] = {program.data(), filter.data(), alsoDisabled.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environmentPointers.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}


}  // namespace TestSupport
