#pragma once
// The 5-byte state record of a mouse button or a key, as the devices keep it
// and as snapshots, change lists, replays and network peers carry it.

#include <array>
#include <cstdint>

namespace Input {

using StateRecord = std::array<uint8_t, 5>;

// The bytes of a state record.
enum StateByte {
    // Down in this frame.
    kHeld = 0,
    // Went down in this frame.
    kPressed = 1,
    // Down in the previous sampled frame.
    kWasDown = 2,
    // Went down in this frame; always equal to kPressed.
    kDownEdge = 3,
    // Went up in this frame.
    kReleased = 4,
};

// Local devices sample the system; remote ones show what a peer or a replay sent.
enum DeviceMode : int32_t { kLocalDevice = 0, kRemoteDevice = 1 };

// Little-endian 32-bit fields of the snapshots and state records.
inline void StoreInt32(uint8_t* bytes, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline int32_t LoadInt32(const uint8_t* bytes) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

// Applies one sampled state to a record and answers whether it went up now.
inline bool SampleRecord(StateRecord& record, bool held) {
    record[kHeld] = held ? 1 : 0;
    if (held) {
        const uint8_t edge = record[kWasDown] ? 0 : 1;
        record[kPressed] = edge;
        record[kWasDown] = 1;
        record[kDownEdge] = edge;
        return false;
    }
    const bool wentUp = record[kWasDown] != 0;
    record[kReleased] = wentUp ? 1 : 0;
    record[kPressed] = 0;
    record[kWasDown] = 0;
    record[kDownEdge] = 0;
    return wentUp;
}

}  // namespace Input
