// The game's saves, loads and replays: requests queued during a frame and
// carried out by the first steps of the next one.

#include <algorithm>
#include <cctype>

#include "Core_Core.h"
#include "Internal_PathSafety.h"
#include "PAL_Platform.h"
#include "PAL_Window.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Game.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_SavedGame.h"

namespace Quarrow {

namespace {

// The leading slash is part of the constant because it is appended straight to GetDirectory(),
// both in SavePath and in ListSaveFolder.
constexpr const char* kSaveFolder = "/Saves";
// Both suffixes are in upper case because they are compared with names that went through
// UpperCase; the files themselves are written with "_replayData" and "_gameSaved".
constexpr const char* kReplaySuffix = "_REPLAYDATA";
constexpr const char* kGameSavedSuffix = "_GAMESAVED";
// The world is saved under this name when a playback starts. ReplayStop loads it back, and so does
// RunPendingAction when the starting save of the replay is refused.
constexpr const char* kReplayStartSave = "gameSaved_OnReplayStart";

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold for bytes above 127. The length never changes, so a position found in the
// result also fits the original text.
std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The size test comes first, so the subtraction cannot wrap when the text is shorter than the
// suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A stream that opened for reading or writing.
bool IsOpen(Core::DiskFile& file) { return !file.HasFailed(); }

}  // namespace

// ---- Requests -----------------------------------------------------------------------

bool Game::SavePath(const std::string& name, std::string& path) {
    // On refusal the output path is left untouched, so callers must check the result before using
    // it.
    if (HasParentComponent(name))
        return false;
    path = GetDirectory() + kSaveFolder + "/" + name;
    return true;
}

// Nothing is written here. The request only fills savePath and the single pendingFileAction slot,
// so a later request in the same frame replaces this one. Network games drop it.
void Game::RequestSave(const std::string& name) {
    std::string path;
    if (network->IsNetworkGame() || !SavePath(name, path))
        return;
    pendingFileAction = kSaveAction;
    savePath = path;
}

// Shares the pendingFileAction slot with RequestSave but has its own path, so a load asked for
// after a save wins while savePath stays filled. ReplayStart builds on exactly that.
void Game::RequestLoad(const std::string& name) {
    std::string path;
    if (network->IsNetworkGame() || !SavePath(name, path))
        return;
    pendingFileAction = kLoadAction;
    loadPath = path;
}

// ---- Frame steps ----------------------------------------------------------------------

bool Game::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    // A directory is turned away before the open, so only the state of a real file stream decides
    // the result below.
    if (path.empty() || PAL::IsDirectory(path.c_str()))
        return false;
    Core::DiskFile file(path.c_str(), Core::DiskFile::kRead);
    if (!IsOpen(file))
        return false;
    // The buffer takes the size of what is left in the stream. An empty file skips the read and
    // still returns true with no bytes; it is then up to LoadWorld to refuse it.
    bytes.resize(file.GetBytesLeft());
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return !file.HasFailed();
}

// Carries out the queued save, load or replay start. ReadPendingReplay has to run before it, since
// that is where a replay start with unreadable frames is cancelled. Writing a replay falls to the
// default case because WritePendingReplay does that work. The action itself is not reset here;
// only the paths are cleared.
void Game::RunPendingAction() {
    switch (pendingFileAction) {
        case kSaveAction: {
            Core::DiskFile file(savePath.c_str(), Core::DiskFile::kWrite);
            if (IsOpen(file))
                Save(file);
            savePath.clear();
            break;
        }
        case kLoadAction: {
            std::vector<uint8_t> bytes;
            if (ReadWholeFile(loadPath, bytes))
                LoadWorld(bytes);
            loadPath.clear();
            break;
        }
        case kStartReplayAction: {
            // Remembers whether the backup of the present world was written completely; only then
            // may it be read back further down.
            bool saved = false;
            {
                // The inner block closes the backup file before the same path may be opened again
                // for reading.
                Core::DiskFile file(savePath.c_str(), Core::DiskFile::kWrite);
                if (IsOpen(file)) {
                    Save(file);
                    saved = !file.HasFailed();
                }
            }
            std::vector<uint8_t> bytes;
            // When the starting save cannot even be read, LoadWorld has not run yet, so the
            // present world goes on and only the playback is called off.
            if (!ReadWholeFile(loadPath, bytes)) {
                playing = false;
            } else if (LoadWorld(bytes)) {
                // The starting save was made while recording was already true, so loading it
                // switches recording back on. It must be cleared here, or the game would count as
                // recording while it plays back.
                recording = false;
            } else {
                // A refused starting save: the world from before comes back.
                playing = false;
                std::vector<uint8_t> before;
                // Without a complete backup the clean level that the failed LoadWorld has built
                // stays in place.
                if (saved && ReadWholeFile(savePath, before))
                    LoadWorld(before);
            }
            savePath.clear();
            loadPath.clear();
            break;
        }
        default:
            break;
    }
}

// Shared by the loading path and the rebuild after a failed load. A level switch still waiting is
// dropped, since it belonged to the level that ends here.
void Game::ResetWorld() {
    EndLevel();
    levelSwitchPending = false;
    lastFrameTime = Core::GetTime();
}

// Replaces the running world by the saved one. It returns false when the bytes are refused, and
// then leaves a freshly built level rather than the world from before; a caller that wants the old
// world must have saved it, as the replay start does.
bool Game::LoadWorld(const std::vector<uint8_t>& bytes) {
    // These values are copied before Load because a load can overwrite them, and the failure
    // branch needs the earlier ones.
    const uint32_t levelIndex = currentLevelIndex;
    const uint32_t startingIndex = startingLevelIndex;
    const int32_t width = resolutionWidth;
    const int32_t height = resolutionHeight;
    const bool wasRecording = recording;
    const std::string title = GetTitle();

    ResetWorld();
    bool loaded = false;
    {
        // The inner block ends the stream before a failed load is cleaned up, so only its result
        // is carried out of it.
        Core::MemoryFile file(bytes.data(), bytes.size());
        Load(file);
        loaded = !file.HasFailed();
    }
    if (!loaded) {
        // Whatever the file held is dropped: a clean level, as after a restart.
        startingLevelIndex = startingIndex;
        resolutionWidth = width;
        resolutionHeight = height;
        recording = wasRecording;
        oneWayContact = false;
        SetTitle(title.c_str());
        RebuildLevelAfterFailedLoad(levelIndex);
    }
    // Taken again after the work, so the time spent loading does not count toward the next frame.
    lastFrameTime = Core::GetTime();
    return loaded;
}

// The world is reset a second time because the failed load may have left parts behind. An index
// outside the level list falls back to startingLevelIndex: with 3 levels, 2 is kept and 3 is
// replaced. LoadWorld must therefore restore startingLevelIndex before calling this.
void Game::RebuildLevelAfterFailedLoad(uint32_t index) {
    ResetWorld();
    nextLevelIndex = 0;
    currentLevelIndex = index < levelFactory->GetLevelCount() ? index : startingLevelIndex;
    currentLevel = BuildLevel(currentLevelIndex);
    if (currentLevel)
        currentLevel->OnStart();
}

// The order of these writes is the file format, so a field added or moved here needs the same
// change on the reading side.
void Game::Save(Core::File& file) const {
    file << static_cast<uint32_t>(collisionAssets.size());
    for (const Collision2D::CollisionActor* actor : collisionAssets)
        actor->Save(file);
    collisionEngine->Save(file);
    file.WriteObject(currentLevel.Get());
    file << previousFrameDuration;
    // The signed sizes are stored as unsigned 32-bit values and cast back in ReadWorld.
    file << static_cast<uint32_t>(resolutionWidth) << static_cast<uint32_t>(resolutionHeight);
    file << currentLevelIndex << startingLevelIndex << nextLevelIndex;
    file << static_cast<uint8_t>(levelSwitchPending) << static_cast<uint8_t>(oneWayContact)
         << static_cast<uint8_t>(recording);
    hud->Save(file);
    file << std::string(GetTitle());
    Camera::WriteActiveCamera(file);
    // ReadWorld puts this counter back, so ids given out after a load go on from where the save
    // stood.
    file << GameObject::GetIdCounter();
    // A callback address means nothing in another run, so only a flag is stored: 1 when the game's
    // default callback is installed, 0 for none or for a different one. The callback data is
    // treated the same way, with 1 meaning this game.
    const Physics2D::ContactListUpdate installed = physicsEngine->GetContactListUpdate();
    file << static_cast<uint32_t>(installed && installed == defaultContactGeneration ? 1 : 0);
    file << static_cast<uint32_t>(physicsEngine->GetContactListUpdateData() == this ? 1 : 0);
    file.WriteObject(physicsEngine.Get());
}

// Turns a refusal into a failed stream, which is the state LoadWorld checks afterwards.
void Game::Load(Core::File& file) {
    if (!ReadWorld(file))
        file.SetFailed();
}

// Most values are read into a temporary SavedGame and reach the members only once the whole read
// has succeeded. The collision engine and the HUD are handed to the reader directly.
bool Game::ReadWorld(Core::File& file) {
    SavedGame saved;
    if (!ReadSavedGame(file, *collisionEngine, *hud, saved))
        return false;
    // The loaded actors are appended to those already registered. The temporary list is then
    // emptied, so that the game's list alone refers to them.
    collisionAssets.insert(collisionAssets.end(), saved.collisionAssets.begin(), saved.collisionAssets.end());
    saved.collisionAssets.clear();
    currentLevel = saved.level;
    previousFrameDuration = saved.previousFrameDuration;
    resolutionWidth = static_cast<int32_t>(saved.resolutionWidth);
    resolutionHeight = static_cast<int32_t>(saved.resolutionHeight);
    currentLevelIndex = saved.currentLevelIndex;
    startingLevelIndex = saved.startingLevelIndex;
    nextLevelIndex = saved.nextLevelIndex;
    levelSwitchPending = saved.levelSwitchPending;
    oneWayContact = saved.oneWayContact;
    recording = saved.recording;
    SetTitle(saved.title.c_str());
    GameObject::SetIdCounter(saved.idCounter);
    physicsEngine = saved.physicsEngine;
    // The flags become addresses of this run again. This has to follow the exchange of
    // physicsEngine, or the callbacks would go to the engine being replaced.
    if (saved.defaultContactGeneration)
        physicsEngine->SetContactListUpdate(defaultContactGeneration);
    if (saved.contactDataIsGame)
        physicsEngine->SetContactListUpdateData(this);
    // Loaded bodies come without their callbacks and owners.
    GameObject::RestoreRigidBodyCallbacks(physicsEngine->GetRigidBodyList());
    // Needs both the new level and the new physics engine, so it comes last.
    LinkBodiesToObjects();
    return true;
}

// Points the bodies' user data back at their game objects, using the physics id the objects carry.
void Game::LinkBodiesToObjects() {
    const auto& bodies = physicsEngine->GetRigidBodyList();
    std::vector<Core::Object*> objects;
    for (size_t l = 0; l < currentLevel->GetLayersCount(); ++l) {
        Layer* layer = currentLevel->GetLayer(l);
        if (!layer)
            continue;
        // Objects added in the saving frame wait for their start, bodies and all.
        for (bool starting : {false, true}) {
            if (starting)
                layer->CollectStartingGameObjects(objects);
            else
                layer->CollectGameObjects(objects);
            for (Core::Object* object : objects) {
                auto* gameObject = static_cast<GameObject*>(object);
                const uint32_t physicsId = gameObject->GetPhysicsId();
                // Ids count from 1 and the list from 0: with 5 bodies, id 5 selects bodies[4],
                // while 0 and 6 are skipped, as is an empty slot.
                if (physicsId >= 1 && physicsId <= bodies.size() && bodies[physicsId - 1])
                    bodies[physicsId - 1]->SetUserData(gameObject);
            }
        }
    }
}

// ---- Replays ------------------------------------------------------------------------------

void Game::ReplayRecordingStart(const std::string& name) {
    if (playing)
        return;
    // Set before the queued save is carried out, so the starting save holds recording as true; the
    // replay start allows for this.
    recording = true;
    replayFrames.clear();
    replayName = name;
    RequestSave(name + "_gameSaved");
}

void Game::ReplayRecordingStop() {
    if (!recording || playing)
        return;
    recording = false;
    std::string path;
    if (network->IsNetworkGame() || !SavePath(replayName + "_replayData", path))
        return;
    pendingFileAction = kWriteReplayAction;
    // From here on replayName holds a full path instead of the bare name, as WritePendingReplay
    // opens it directly.
    replayName = path;
}

void Game::ReplayStart(const std::string& name) {
    // A network game has no files to play.
    std::string path;
    if (network->IsNetworkGame() || !SavePath(name + "_replayData", path))
        return;
    playing = true;
    replayFrames.clear();
    // The two requests serve to fill savePath and loadPath. Both also set pendingFileAction, so
    // the combined action must be assigned after them.
    RequestSave(kReplayStartSave);
    RequestLoad(name + "_gameSaved");
    pendingFileAction = kStartReplayAction;
    replayName = path;
    playbackPosition = 0;
}

// Only queues the return to the world saved when the playback began.
void Game::ReplayStop() {
    if (!playing)
        return;
    playing = false;
    RequestLoad(kReplayStartSave);
}

// The test for an empty list keeps size() - 1 from wrapping. Of 10 frames 9 are written, and of a
// single frame none.
void Game::WriteReplay(Core::File& file) const {
    // The frame in which the recording stopped is left out; a recording
    // stopped before its first frame writes none.
    WriteReplayFrames(file, replayFrames, replayFrames.empty() ? 0 : replayFrames.size() - 1);
}

bool Game::ReadReplay(Core::File& file) { return ReadReplayFrames(file, replayFrames); }

void Game::WritePendingReplay() {
    if (pendingFileAction != kWriteReplayAction)
        return;
    Core::DiskFile file(replayName.c_str(), Core::DiskFile::kWrite);
    if (IsOpen(file))
        WriteReplay(file);
}

// Reads the frames before RunPendingAction touches the world, so a bad replay file leaves the game
// as it is.
void Game::ReadPendingReplay() {
    if (pendingFileAction != kStartReplayAction)
        return;
    std::vector<uint8_t> bytes;
    bool read = false;
    if (ReadWholeFile(replayName, bytes)) {
        Core::MemoryFile file(bytes.data(), bytes.size());
        read = ReadReplay(file);
    }
    // Without its frames the playback neither saves nor loads.
    if (!read) {
        pendingFileAction = kNoFileAction;
        playing = false;
        replayFrames.clear();
    }
}

// Replaces live input and the time step by the recorded ones, so the simulation advances in the
// same steps as during the recording.
void Game::PlayReplayFrame(float& dt) {
    Input::Keyboard* keyboard = GetKeyboard();
    // The position test also covers a replay without frames, which would otherwise be indexed at
    // 0.
    if (keyboard->IsTriggered(keyboard->GetEscapeKey()) || playbackPosition >= replayFrames.size()) {
        ReplayStop();
        keyboard->Reset();
        keyboard->ClearReleaseLatch();
        return;
    }
    const ReplayFrame& frame = replayFrames[playbackPosition];
    // A frame recorded without keyboard changes clears the keyboard, so that keys held during
    // playback do not reach the game.
    if (frame.keyboardPresent) {
        keyboard->ApplyChanges(frame.keys, frame.keyStates);
    } else {
        keyboard->Reset();
        keyboard->ClearReleaseLatch();
    }
    GetMouse()->ApplyChanges(frame.mouseHeader, frame.buttons, frame.buttonStates);
    dt = frame.timeStep;
    ++playbackPosition;
    // The last frame is still applied before the stop: with 3 frames the third call raises the
    // position to 3 and queues the load in the same call.
    if (playbackPosition == replayFrames.size())
        ReplayStop();
}

void Game::RecordReplayFrame(float dt) {
    if (!recording || playing)
        return;
    ReplayFrame frame;
    frame.keyboardPresent = GetKeyboard()->GetChanges(frame.keys, frame.keyStates);
    frame.mousePresent = GetMouse()->GetChanges(frame.mouseHeader, frame.buttons, frame.buttonStates);
    // Lists are emptied when the device reported no changes, so nothing partly filled gets into
    // the recording.
    if (!frame.keyboardPresent) {
        frame.keys.clear();
        frame.keyStates.clear();
    }
    if (!frame.mousePresent) {
        frame.buttons.clear();
        frame.buttonStates.clear();
    }
    frame.timeStep = dt;
    replayFrames.push_back(std::move(frame));
}

// ---- Listings -------------------------------------------------------------------------------

std::vector<std::string> Game::ListFiles(const std::string& folder) {
    std::vector<std::string> entries;
    PAL::ListDirectory(folder.c_str(), entries);
    std::vector<std::string> files;
    for (const std::string& entry : entries) {
        const std::string path = folder + "/" + entry;
        if (!PAL::IsDirectory(path.c_str()) && !PAL::IsSystemFile(path.c_str()))
            files.push_back(entry);
    }
    // Sorts without regard to case, and settles names that differ only in case by their bytes, so
    // the order is fixed: "b", "a", "A" becomes "A", "a", "b".
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        const std::string upperA = UpperCase(a);
        const std::string upperB = UpperCase(b);
        return upperA != upperB ? upperA < upperB : a < b;
    });
    return files;
}

// Matches the suffix in any case but cuts the original spelling, so "Race_replayData" gives
// "Race", the name ReplayStart expects.
std::vector<std::string> Game::ReplayNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    for (const std::string& file : files) {
        const std::string upper = UpperCase(file);
        if (EndsWith(upper, kReplaySuffix))
            names.push_back(file.substr(0, upper.rfind(kReplaySuffix)));
    }
    return names;
}

// Hides the two files belonging to a recording, such as "Race_gameSaved" and "Race_replayData";
// other names are returned whole, ready for RequestLoad.
std::vector<std::string> Game::SavedGameNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    for (const std::string& file : files) {
        const std::string upper = UpperCase(file);
        if (!EndsWith(upper, kGameSavedSuffix) && !EndsWith(upper, kReplaySuffix))
            names.push_back(file);
    }
    return names;
}

// The folder is read anew on every call, so a listing reflects the files present at that moment.
std::vector<std::string> Game::ListSaveFolder() { return ListFiles(GetDirectory() + kSaveFolder); }

std::vector<std::string> Game::ListReplays() { return ReplayNames(ListSaveFolder()); }

std::vector<std::string> Game::ListSavedGames() { return SavedGameNames(ListSaveFolder()); }

}  // namespace Quarrow
