#pragma once
// Recorded input of a replay, one record per frame, and its file form.
//
// File layout ("_replayData"; little-endian, u32 4 bytes):
//   frame count N                       u32
//   N frame records, each:
//     keyboard present                  u8, 0 or 1
//     when present: key count n (u32), n key codes (u8 each),
//                   state count n (u32), n key states (5 bytes each)
//     mouse present                     u8, 0 or 1
//     when present: button count n (u32), n button indices (u8 each, below 3),
//                   state count n (u32), n button states (5 bytes each)
//     mouse x, mouse y                  i32 each
//     time step                         f32, seconds
// A frame in which neither device changed takes 14 bytes. The previous mouse
// position and the moved flag are not stored and read back as 0.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core_File.h"
#include "Input_Mouse.h"
#include "Input_StateRecord.h"

namespace Quarrow {

struct ReplayFrame {
    bool keyboardPresent = false;
    bool mousePresent = false;
    Input::MouseChangeHeader mouseHeader;
    // Filled only when the device is present.
    std::vector<uint8_t> keys;
    std::vector<Input::StateRecord> keyStates;
    std::vector<uint8_t> buttons;
    std::vector<Input::StateRecord> buttonStates;
    float timeStep = 0.0f;
};

// Writes the count and the first count frames.
void WriteReplayFrames(Core::File& file, const std::vector<ReplayFrame>& frames, size_t count);

// Appends the file's frames. A file whose key or button count differs from
// its state count, with a button index of 3 or more, a count beyond the bytes
// left or an early end is refused whole: false, and nothing is appended.
bool ReadReplayFrames(Core::File& file, std::vector<ReplayFrame>& frames);

}  // namespace Quarrow
