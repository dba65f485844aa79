#pragma once
// Where the executable lives, what a directory holds, and the mapping of the
// engine's resource paths onto the file system.
//
// Engine paths are written with backslashes ("\Resources\Animations") and
// were made for a file system that ignores case; ResolvePath turns them into
// a path this system can open.

#include <string>
#include <vector>

namespace PAL {

// The executable's file name and the directory that holds it. Both answer a
// static buffer that the next call of the same function overwrites.
const char* GetExecutableName();
const char* GetExecutableDirectory();

// False for a path that does not exist.
bool IsDirectory(const char* path);
// There are no system files here: always false.
bool IsSystemFile(const char* path);

// Appends the name of every entry of the directory in the order the system
// enumerates them, "." and ".." included. A directory that cannot be read
// adds nothing.
void ListDirectory(const char* directory, std::vector<std::string>& entries);

// Maps '\' to '/' and, where the exact name does not exist, looks each
// missing component up case-insensitively in its folder. A component that
// matches nothing is kept as given, so opening the result fails as usual.
std::string ResolvePath(const std::string& path);

// The part after the last separator ('/' or '\'), the whole path when there
// is none.
std::string GetFileName(const std::string& path);
// The part before the last separator, empty when there is none.
std::string GetDirectoryPart(const std::string& path);

}  // namespace PAL
