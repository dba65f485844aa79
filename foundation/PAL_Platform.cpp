#include "PAL_Platform.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace PAL {
namespace {

constexpr size_t kPathBufferSize = 1024;

size_t FindLastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// The executable's full path; empty when it cannot be read.
std::string ReadExecutablePath() {
    char buffer[kPathBufferSize] = {};
    // Readlink does not terminate the string: keep the last byte zero.
    if (readlink("/proc/self/exe", buffer, sizeof(buffer) - 1) < 0)
        return std::string();
    return buffer;
}

const char* CopyToBuffer(char (&buffer)[kPathBufferSize], const std::string& text) {
    std::memset(buffer, 0, sizeof(buffer));
    std::strncpy(buffer, text.c_str(), sizeof(buffer) - 1);
    return buffer;
}

bool Exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + '/' + name;
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Doubled separators (a directory ending in '/' joined to "\Saves") add
        // empty components: skip them.
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// The entry of the directory whose name equals the given one ignoring case.
// Several candidates can exist on this file system: take the first by byte
// order so the answer does not depend on the enumeration order.
std::optional<std::string> FindIgnoringCase(const std::string& directory, const std::string& name) {
    std::vector<std::string> entries;
    ListDirectory(directory.empty() ? "." : directory.c_str(), entries);
    std::optional<std::string> match;
    for (const std::string& entry : entries) {
        if (strcasecmp(entry.c_str(), name.c_str()) == 0 && (!match || entry < *match))
            match = entry;
    }
    return match;
}

}  // namespace

const char* GetExecutableName() {
    static char name[kPathBufferSize];
    return CopyToBuffer(name, GetFileName(ReadExecutablePath()));
}

const char* GetExecutableDirectory() {
    static char directory[kPathBufferSize];
    return CopyToBuffer(directory, GetDirectoryPart(ReadExecutablePath()));
}

bool IsDirectory(const char* path) {
    struct stat status {};
    if (!path || stat(ResolvePath(path).c_str(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode);
}

bool IsSystemFile(const char*) { return false; }

void ListDirectory(const char* directory, std::vector<std::string>& entries) {
    if (!directory)
        return;
    DIR* stream = opendir(ResolvePath(directory).c_str());
    if (!stream)
        return;
    while (const dirent* entry = readdir(stream))
        entries.emplace_back(entry->d_name);
    closedir(stream);
}

std::string ResolvePath(const std::string& path) {
    std::string mapped = path;
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    if (mapped.empty() || Exists(mapped))
        return mapped;

    const std::vector<std::string> components = SplitComponents(mapped);
    std::string resolved = mapped.front() == '/' ? "/" : "";
    size_t index = 0;
    for (; index < components.size(); ++index) {
        const std::string& component = components[index];
        const std::string exact = JoinPath(resolved, component);
        if (component == "." || component == ".." || Exists(exact)) {
            resolved = exact;
            continue;
        }
        const std::optional<std::string> match = FindIgnoringCase(resolved, component);
        if (!match)
            break;
        resolved = JoinPath(resolved, *match);
    }
    // Past the first component that matches nothing, keep the rest as given.
    for (; index < components.size(); ++index)
        resolved = JoinPath(resolved, components[index]);
    if (mapped.back() == '/' && (resolved.empty() || resolved.back() != '/'))
        resolved += '/';
    return resolved;
}

std::string GetFileName(const std::string& path) {
    const size_t separator = FindLastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetDirectoryPart(const std::string& path) {
    const size_t separator = FindLastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

}  // namespace PAL
