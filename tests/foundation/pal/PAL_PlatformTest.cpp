/*
 * Checks the path and directory helpers against real files: splitting paths, locating the
 * executable, listing folders, and finding the on-disk spelling of paths written with backslashes
 * or in another case. TemporaryFolder makes a new root for each test, which fills it through
 * MakeFile and MakeFolder and then compares results with root as the prefix. The expected values
 * need a case-sensitive file system, since one test keeps "data" and "DATA" side by side.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PAL_Platform.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed afterwards.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pal-platform-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and root is taken
        // from the pattern only after that.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates missing parent folders first, as ofstream makes none. The temporary stream closes at
    // the end of its statement, so the file is complete on return.
    void MakeFile(const std::string& relativePath) {
        const fs::path path = fs::path(root) / relativePath;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    void MakeFolder(const std::string& relativePath) { fs::create_directories(fs::path(root) / relativePath); }

    std::string root;
};

struct PathSplitCase {
    const char* path;
    const char* directory;
    const char* name;
};

TEST(PathSplit, SplitsOnEitherSeparator) {
    // The cut is at the last separator of either kind, which belongs to neither part. So "/app"
    // has an empty directory rather than "/", and "Saves\" has an empty name.
    const PathSplitCase cases[] = {
        {"C:\\Games\\Run\\app.exe", "C:\\Games\\Run", "app.exe"},
        {"/usr/games/run/app", "/usr/games/run", "app"},
        {"\\Resources/Animations\\ship.png", "\\Resources/Animations", "ship.png"},
        {"/app", "", "app"},
        {"app", "", "app"},
        {"Saves\\", "Saves", ""},
        {"", "", ""},
    };
    for (const PathSplitCase& split : cases) {
        SCOPED_TRACE(split.path);
        EXPECT_EQ(PAL::GetDirectoryPart(split.path), split.directory);
        EXPECT_EQ(PAL::GetFileName(split.path), split.name);
    }
}

TEST(Executable, NameAndDirectoryComeFromItsFullPath) {
    // The kernel's link to the running binary gives an expected value that does not come from the
    // code under test.
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(std::string(PAL::GetExecutableName()), executable.filename().string());
    EXPECT_EQ(std::string(PAL::GetExecutableDirectory()), executable.parent_path().string());
    EXPECT_TRUE(PAL::IsDirectory(PAL::GetExecutableDirectory()));
    EXPECT_FALSE(PAL::IsDirectory((executable.parent_path() / PAL::GetExecutableName()).c_str()));
}

using ListDirectoryTest = TemporaryFolder;

TEST_F(ListDirectoryTest, AppendsEveryEntryWithoutTheDirectoryPart) {
    MakeFile("a.txt");
    MakeFile("B.PNG");
    MakeFolder("Sub Folder");
    // An entry present beforehand shows that the call appends and does not clear the vector.
    std::vector<std::string> entries = {"kept"};
    PAL::ListDirectory(root.c_str(), entries);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries.front(), "kept");
    // Directory order is unspecified, so all but the first entry are sorted. Byte order puts
    // capitals ahead of small letters, hence "Sub Folder" before "a.txt".
    std::sort(entries.begin() + 1, entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"kept", ".", "..", "B.PNG", "Sub Folder", "a.txt"}));
}

TEST_F(ListDirectoryTest, TakesEnginePaths) {
    MakeFile("Resources/Fonts/arial.fbf");
    std::vector<std::string> entries;
    PAL::ListDirectory((root + "\\resources\\FONTS").c_str(), entries);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".", "..", "arial.fbf"}));
}

TEST_F(ListDirectoryTest, UnreadableDirectoryAddsNothing) {
    MakeFile("file.txt");
    const std::string notThere = root + "/missing";
    const std::string aFile = root + "/file.txt";
    // The cast gives all three items one type, without which the list's type could not be deduced.
    for (const char* directory : {notThere.c_str(), aFile.c_str(), static_cast<const char*>(nullptr)}) {
        std::vector<std::string> entries = {"kept"};
        PAL::ListDirectory(directory, entries);
        EXPECT_EQ(entries, std::vector<std::string>{"kept"});
    }
}

using FileKindTest = TemporaryFolder;

TEST_F(FileKindTest, DirectoriesAndSystemFiles) {
    MakeFile("Resources/icon.png");
    EXPECT_TRUE(PAL::IsDirectory(root.c_str()));
    EXPECT_TRUE(PAL::IsDirectory((root + "\\RESOURCES").c_str()));
    EXPECT_FALSE(PAL::IsDirectory((root + "/Resources/icon.png").c_str()));
    EXPECT_FALSE(PAL::IsDirectory((root + "/nothing").c_str()));
    EXPECT_FALSE(PAL::IsDirectory(nullptr));
    EXPECT_FALSE(PAL::IsSystemFile(root.c_str()));
    EXPECT_FALSE(PAL::IsSystemFile((root + "/Resources/icon.png").c_str()));
}

class ResolvePathTest : public TemporaryFolder {
protected:
    void SetUp() override {
        // The base creates root, which the calls below build on.
        TemporaryFolder::SetUp();
        MakeFile("Resources/Layers Collisions/Stage1 Layer.txt");
        MakeFile("Resources/Animations/Player.PNG");
        MakeFolder("Saves");
    }
};

TEST_F(ResolvePathTest, MapsBackslashesAndIgnoresCaseOfMissingComponents) {
    struct Case {
        std::string enginePath;
        std::string expected;
    };
    // Components are matched one by one. In "\RESOURCES\Missing\Sounds\a.wav" the first becomes
    // "Resources", "Missing" matches nothing, and from there on only the separators change. A ".."
    // is kept and does not end the matching, and a trailing separator survives as "/".
    const Case cases[] = {
        {root + "\\Resources\\Layers Collisions\\Stage1 Layer.txt", root + "/Resources/Layers Collisions/Stage1 Layer.txt"},
        {root + "\\resources\\layers collisions\\STAGE1 LAYER.TXT", root + "/Resources/Layers Collisions/Stage1 Layer.txt"},
        {root + "/RESOURCES\\animations/player.png", root + "/Resources/Animations/Player.PNG"},
        {root + "\\Resources\\Animations", root + "/Resources/Animations"},
        {root + "\\resources\\", root + "/Resources/"},
        // A new file in an existing folder, as a save is written.
        {root + "\\saves\\Slot 1.sav", root + "/Saves/Slot 1.sav"},
        // Past the first component that matches nothing the rest stays as given.
        {root + "\\RESOURCES\\Missing\\Sounds\\a.wav", root + "/Resources/Missing/Sounds/a.wav"},
        {root + "\\Resources\\Animations\\..\\ANIMATIONS", root + "/Resources/Animations/../Animations"},
        {root + "/Resources/Animations/Player.PNG", root + "/Resources/Animations/Player.PNG"},
        {"", ""},
    };
    for (const Case& resolve : cases) {
        SCOPED_TRACE(resolve.enginePath);
        EXPECT_EQ(PAL::ResolvePath(resolve.enginePath), resolve.expected);
    }
}

TEST_F(ResolvePathTest, SeveralCandidatesGiveTheFirstByByteOrder) {
    MakeFolder("data");
    MakeFolder("DATA");
    // "Data" matches both folders only when case is ignored, and 'A' (65) sorts before 'a' (97),
    // so "DATA" wins. An exact name, as in the next check, is taken even though "DATA" sorts
    // first.
    EXPECT_EQ(PAL::ResolvePath(root + "\\Data"), root + "/DATA");
    EXPECT_EQ(PAL::ResolvePath(root + "\\data"), root + "/data");
}

TEST_F(ResolvePathTest, RelativePathsStayRelative) {
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    const std::string resolved = PAL::ResolvePath("resources\\animations\\PLAYER.png");
    const std::string missing = PAL::ResolvePath("Nowhere\\file.txt");
    // The working directory belongs to the whole process and TearDown deletes root, so it is put
    // back before the checks.
    fs::current_path(previous);
    EXPECT_EQ(resolved, "Resources/Animations/Player.PNG");
    EXPECT_EQ(missing, "Nowhere/file.txt");
}

}  // namespace
