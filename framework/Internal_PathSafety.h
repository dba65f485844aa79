#pragma once
// Names that arrive from files or peers must not climb out of the game's
// directory.

#include <algorithm>
#include <string>

namespace Quarrow {

// True when any component of the path, split at either separator, is "..".
inline bool HasParentComponent(const std::string& path) {
    std::string::size_type start = 0;
    while (start <= path.size()) {
        const std::string::size_type end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace Quarrow
