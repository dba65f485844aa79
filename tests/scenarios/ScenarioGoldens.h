#pragma once
// The golden file of a scenario: every checkpoint's state dump, headed by
// its name and hash, in the order the scenario takes them. Runs compare
// hashes; a mismatch names the first differing checkpoint and shows the
// difference of the two dumps.

#include <cstdint>
#include <string>
#include <vector>

namespace Scenario {

struct CheckpointDump {
    std::string name;
    std::string hash;
    std::string dump;
};

// FNV-1a, 64 bits, over the bytes of the text, and its 16 hex digits.
uint64_t Fnv1a64(const std::string& text);
std::string HashText(uint64_t hash);

// The file's text: a heading, then "== <name> <hash>" and the dump lines.
std::string GoldenText(const std::string& scenario, const std::vector<CheckpointDump>& checkpoints);
// False when the text has no checkpoints or a malformed heading line.
bool ParseGolden(const std::string& text, std::vector<CheckpointDump>& checkpoints);
// Empty when they agree; otherwise the first differing checkpoint and the
// line difference of its dumps ("-" golden, "+" this run).
std::string CompareWithGolden(const std::vector<CheckpointDump>& golden, const std::vector<CheckpointDump>& actual);
// The lines only the first text has ("-") and only the second has ("+"),
// in order; texts too long to pair line by line show whole.
std::string LineDiff(const std::string& before, const std::string& after);

bool ReadTextFile(const std::string& path, std::string& text);
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace Scenario
