#pragma once
// The golden file of a scenario: every checkpoint's state dump, headed by
// its name and hash, in the order the scenario takes them. Runs compare
// hashes; a mismatch names the first differing checkpoint and shows the
// difference of the two dumps.

#include <string>
#include <vector>

namespace Scenario {

struct CheckpointDump {
    std::string name;
    std::string hash;
    std::string dump;
};

// The file's text: a heading, then "== <name> <hash>" and the dump lines.
std::string GoldenText(const std::string& scenario, const std::vector<CheckpointDump>& checkpoints);
// False when the text has no checkpoints or a malformed heading line.
bool ParseGolden(const std::string& text, std::vector<CheckpointDump>& checkpoints);
// Empty when they agree; otherwise the first differing checkpoint and the
// line difference of its dumps ("-" golden, "+" this run).
std::string CompareWithGolden(const std::vector<CheckpointDump>& golden, const std::vector<CheckpointDump>& actual);
// The lines only the first text has ("-") and only the second has ("+"),
// in order.
std::string LineDiff(const std::string& before, const std::string& after);

bool ReadTextFile(const std::string& path, std::string& text);
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace Scenario
