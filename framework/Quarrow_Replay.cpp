/*
 * Turns recorded input frames into bytes and back. Writer and reader walk the same fields in the
 * same order, so a change on one side needs the same change on the other. Reading goes from the
 * frame count to the frames and from there to their keyboard and mouse lists, and a false from any
 * level ends the whole read.
 */
#include "Quarrow_Replay.h"

#include <algorithm>

namespace Quarrow {

namespace {

// The smallest record: two presence bytes, the mouse position and the step.
constexpr uint64_t kIdleFrameSize = 14;
// 64-bit, so that a state count times this size cannot wrap: 0x40000000 states of 5 bytes make
// 0x140000000, which 32 bits would cut to 0x40000000.
constexpr uint64_t kStateSize = sizeof(Input::StateRecord);
// Every byte is a key code; a button index must name one of the mouse's buttons.
constexpr uint32_t kKeyCodeLimit = 256;

void WriteChangeList(Core::File& file, const std::vector<uint8_t>& codes,
                     const std::vector<Input::StateRecord>& states) {
    file << static_cast<uint32_t>(codes.size());
    for (uint8_t code : codes)
        file << code;
    file << static_cast<uint32_t>(states.size());
    for (const Input::StateRecord& state : states) {
        for (uint8_t byte : state)
            file << byte;
    }
}

// A code list and a state list of the same length, each checked against the
// bytes left before anything is allocated.
bool ReadChangeList(Core::File& file, std::vector<uint8_t>& codes, std::vector<Input::StateRecord>& states,
                    uint32_t codeLimit) {
    uint32_t count = 0;
    file >> count;
    // One code is one byte, so the count compares directly with the bytes left.
    if (file.HasFailed() || count > file.GetBytesLeft())
        return false;
    codes.resize(count);
    for (uint8_t& code : codes) {
        file >> code;
        // No byte reaches the keyboard's limit of 256, so in practice this refuses only button
        // indices.
        if (code >= codeLimit)
            return false;
    }
    uint32_t stateCount = 0;
    file >> stateCount;
    if (file.HasFailed() || stateCount != count || stateCount * kStateSize > file.GetBytesLeft())
        return false;
    states.resize(stateCount);
    for (Input::StateRecord& state : states) {
        for (uint8_t& byte : state)
            file >> byte;
    }
    return !file.HasFailed();
}

bool ReadFrame(Core::File& file, ReplayFrame& frame) {
    uint8_t present = 0;
    file >> present;
    frame.keyboardPresent = present != 0;
    if (frame.keyboardPresent && !ReadChangeList(file, frame.keys, frame.keyStates, kKeyCodeLimit))
        return false;
    file >> present;
    frame.mousePresent = present != 0;
    if (frame.mousePresent &&
        !ReadChangeList(file, frame.buttons, frame.buttonStates, Input::Mouse::kButtonCount))
        return false;
    // Stored for every frame, also when both devices are absent.
    file >> frame.mouseHeader.x >> frame.mouseHeader.y >> frame.timeStep;
    return !file.HasFailed();
}

}  // namespace

void WriteReplayFrames(Core::File& file, const std::vector<ReplayFrame>& frames, size_t count) {
    // Asking for 10 of 4 frames writes a count of 4, so the count matches the records that follow.
    count = std::min(count, frames.size());
    file << static_cast<uint32_t>(count);
    for (size_t i = 0; i < count; ++i) {
        const ReplayFrame& frame = frames[i];
        file << static_cast<uint8_t>(frame.keyboardPresent ? 1 : 0);
        if (frame.keyboardPresent)
            WriteChangeList(file, frame.keys, frame.keyStates);
        file << static_cast<uint8_t>(frame.mousePresent ? 1 : 0);
        if (frame.mousePresent)
            WriteChangeList(file, frame.buttons, frame.buttonStates);
        file << frame.mouseHeader.x << frame.mouseHeader.y << frame.timeStep;
    }
}

bool ReadReplayFrames(Core::File& file, std::vector<ReplayFrame>& frames) {
    uint32_t count = 0;
    file >> count;
    // With 100 bytes left, at most 100 / 14 = 7 frames are accepted, which bounds the allocation
    // below.
    if (file.HasFailed() || count > file.GetBytesLeft() / kIdleFrameSize)
        return false;
    std::vector<ReplayFrame> read(count);
    for (ReplayFrame& frame : read) {
        if (!ReadFrame(file, frame))
            return false;
    }
    // Reached only after every frame was read, so a refused file leaves the caller's list as it
    // was.
    frames.insert(frames.end(), read.begin(), read.end());
    return true;
}

}  // namespace Quarrow
