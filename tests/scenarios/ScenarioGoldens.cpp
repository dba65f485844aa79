/*
 * Turns a run's checkpoint dumps into golden text, reads such text back and explains the first
 * disagreement between the two. GoldenText and ParseGolden are a pair: the hash in each heading
 * covers exactly the dump lines below it, so parsing must rebuild those bytes. CompareWithGolden
 * first checks the golden against its own hashes, then compares names and hashes, and calls
 * LineDiff only for a dump that differs. The functions keep no state, and files are read and
 * written as raw bytes so that hashes do not depend on the platform's line ends.
 */
#include "ScenarioGoldens.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Scenario {

namespace {

const char kHeadingMark[] = "== ";
// The line diff pairs every line of one text with every line of the other:
// beyond this many pairs (dumps are a few hundred lines) it lists both whole.
constexpr size_t kMostLinePairs = size_t{1} << 22;

// A final newline adds no empty line, so "a\nb" and "a\nb\n" both give two lines, and an empty
// text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

uint64_t Fnv1a64(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // bits of the hash. The multiplication wraps modulo 2^64, as the algorithm expects.
    for (const unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string HashText(uint64_t hash) {
    // 16 digits and the terminating zero. Leading zeros are kept, so that equal hashes are equal
    // strings.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

std::string GoldenText(const std::string& scenario, const std::vector<CheckpointDump>& checkpoints) {
    std::string text = "# Scenario " + scenario +
                       ": the state dump at each checkpoint, headed by its FNV-1a 64 hash.\n"
                       "# Written by scripts/renew-goldens.sh; review the diff before committing.\n";
    // A dump has to end with a newline, or the next heading would be glued to its last line. A
    // dump line must not begin with the heading mark, as ParseGolden would start a new checkpoint
    // there.
    for (const CheckpointDump& checkpoint : checkpoints)
        text += kHeadingMark + checkpoint.name + " " + checkpoint.hash + "\n" + checkpoint.dump;
    return text;
}

bool ParseGolden(const std::string& text, std::vector<CheckpointDump>& checkpoints) {
    checkpoints.clear();
    for (const std::string& line : Lines(text)) {
        if (line.rfind(kHeadingMark, 0) == 0) {
            // sizeof counts the terminating zero, so three characters are cut: "== first boss
            // 00ab" leaves "first boss 00ab".
            const std::string heading = line.substr(sizeof kHeadingMark - 1);
            // The last space divides name from hash, so a name may contain spaces. A space at
            // position 0 would mean an empty name.
            const std::string::size_type space = heading.rfind(' ');
            if (space == std::string::npos || space == 0)
                return false;
            checkpoints.push_back({heading.substr(0, space), heading.substr(space + 1), std::string()});
        } else if (!checkpoints.empty()) {
            // Inside a dump every line counts, also blank ones and those starting with '#'. The
            // newline that Lines removed is put back, or the hash would no longer match.
            checkpoints.back().dump += line + "\n";
        } else if (!line.empty() && line[0] != '#') {
            // Ahead of the first heading only blank lines and comments are accepted.
            return false;
        }
    }
    return !checkpoints.empty();
}

std::string CompareWithGolden(const std::vector<CheckpointDump>& golden, const std::vector<CheckpointDump>& actual) {
    const size_t common = std::min(golden.size(), actual.size());
    // The checkpoints both sides have are compared before the counts, so a run that goes astray
    // and also stops early reports where it went astray.
    for (size_t index = 0; index < common; ++index) {
        const CheckpointDump& expected = golden[index];
        const CheckpointDump& seen = actual[index];
        // A dump edited by hand no longer matches its heading.
        if (HashText(Fnv1a64(expected.dump)) != expected.hash)
            return "the golden's dump of \"" + expected.name + "\" does not match its hash " + expected.hash +
                   "; renew the goldens";
        if (expected.name != seen.name)
            return "checkpoint " + std::to_string(index + 1) + " is \"" + seen.name + "\" where the golden has \"" +
                   expected.name + "\"";
        if (expected.hash != seen.hash)
            return "first differing checkpoint \"" + seen.name + "\": golden " + expected.hash + ", this run " +
                   seen.hash + "\n" + LineDiff(expected.dump, seen.dump);
    }
    if (golden.size() != actual.size())
        return "the golden has " + std::to_string(golden.size()) + " checkpoints, this run " +
               std::to_string(actual.size());
    return std::string();
}

std::string LineDiff(const std::string& before, const std::string& after) {
    const std::vector<std::string> a = Lines(before);
    const std::vector<std::string> b = Lines(after);
    // Dividing instead of multiplying the two sizes avoids overflow. With 4096 lines before, up to
    // 1024 lines after are still paired.
    if (!a.empty() && b.size() > kMostLinePairs / a.size()) {
        std::string diff;
        for (const std::string& line : a)
            diff += "-" + line + "\n";
        for (const std::string& line : b)
            diff += "+" + line + "\n";
        return diff;
    }
    // Longest common subsequence of lines; dumps are a few hundred lines.
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    // common[i][j] is the most lines that the rest of a from i and the rest of b from j share in
    // order. It is filled backwards because each cell needs those after it; the extra row and
    // column of zeros stand for an exhausted text.
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string diff;
    size_t i = 0;
    size_t j = 0;
    // Walks both texts forward and drops the line whose loss keeps the longer match, the first
    // text's on a tie. From x, y to x, z it skips the shared x, then writes "-y" and "+z". Shared
    // lines are not printed.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            diff += "-" + a[i++] + "\n";
        } else {
            diff += "+" + b[j++] + "\n";
        }
    }
    return diff;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    // Binary mode keeps carriage returns as they are in the file.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // A failed open leaves the stream failed, so writing to it does nothing and this gives false.
    return static_cast<bool>(file);
}

}  // namespace Scenario
