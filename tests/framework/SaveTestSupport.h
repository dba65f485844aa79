#pragma once
// The "Saves" folder beside the test program. Test processes run side by
// side and share it: each names its files with its process id and removes
// only those; the folder itself stays.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Quarrow_Game.h"

namespace SaveTest {

class SaveFolder {
public:
    SaveFolder() {
        mkdir(Root().c_str(), 0755);
        mkdir((Root() + "/tmp").c_str(), 0755);
    }
    ~SaveFolder() {
        for (const std::string& name : created)
            std::remove(PathOf(name).c_str());
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    static std::string Root() { return Quarrow::Game::GetDirectory() + "/Saves"; }
    static std::string PathOf(const std::string& name) { return Root() + "/" + name; }

    // A name of this process, removed with the folder object.
    std::string Unique(const std::string& stem) {
        const std::string name = stem + "_" + std::to_string(getpid());
        created.push_back(name);
        return name;
    }
    // A fixed name this process writes; removed with the folder object.
    void Adopt(const std::string& name) { created.push_back(name); }

    static bool Exists(const std::string& name) {
        struct stat info;
        return stat(PathOf(name).c_str(), &info) == 0;
    }
    static std::vector<uint8_t> Read(const std::string& name) {
        std::ifstream file(PathOf(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream file(PathOf(name), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::vector<std::string> created;
};

// Every playback writes and reads the one "gameSaved_OnReplayStart" of the
// folder: test processes that play replays take turns through this lock.
class ReplayLock {
public:
    ReplayLock() : descriptor(open((Quarrow::Game::GetDirectory() + "/replay_tests.lock").c_str(), O_CREAT | O_RDWR, 0644)) {
        if (descriptor >= 0)
            flock(descriptor, LOCK_EX);
    }
    ~ReplayLock() {
        if (descriptor >= 0)
            close(descriptor);
    }
    ReplayLock(const ReplayLock&) = delete;
    ReplayLock& operator=(const ReplayLock&) = delete;

private:
    int descriptor;
};

}  // namespace SaveTest
