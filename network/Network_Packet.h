#pragma once
// Frames: everything the engine sends, on TCP and on UDP.
//
// Frame layout, little-endian, no padding:
//   offset 0  int32   tag, chosen by the sender (0 for the beacon)
//   offset 4  uint32  total length: 8 + payload length, header included
//   offset 8  bytes   payload, total length - 8 bytes
//
// One datagram carries exactly one frame. On a stream the frames of one
// connection follow each other without separators.
//
// A packet is one frame kept whole in a heap byte array of its total length
// (AllocatePacket, FreePacket); whoever holds it owns it. Freed large packets
// are kept for the next frames of about their size, so a packet's block may
// be somewhat larger than its frame.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Network {

struct NetPacketHeader {
    static constexpr uint32_t kSize = 8;

    int32_t tag = 0;
    uint32_t totalLength = kSize;

    static NetPacketHeader Read(const uint8_t* bytes);
    void Write(uint8_t* bytes) const;
};

uint8_t* AllocatePacket(size_t size);
void FreePacket(uint8_t* packet);

// Header and payload into a new packet of 8 + length bytes.
uint8_t* BuildPacket(int32_t tag, const void* payload, uint32_t length);
// Header and payload into a caller's buffer of at least 8 + length bytes.
void WriteFrame(uint8_t* destination, int32_t tag, const void* payload, uint32_t length);
// Total length read from a packet's header.
uint32_t GetPacketLength(const uint8_t* packet);

// A received datagram as a packet of the length its header gives, or null
// when that length is below 8 or above the bytes received.
uint8_t* ParseDatagram(const uint8_t* bytes, size_t size);

// Receive state of one stream socket: the bytes of a frame not yet complete.
// It belongs to its socket entry and goes with it, so a connection never sees
// bytes left by an earlier socket of the same handle.
class StreamReassembly {
public:
    enum class Status { Open, Closed, Broken };

    StreamReassembly() = default;
    ~StreamReassembly();
    StreamReassembly(const StreamReassembly&) = delete;
    StreamReassembly& operator=(const StreamReassembly&) = delete;

    // One read of what waits on the socket (it never blocks), then the cutting
    // of every complete frame into packets (appended in stream order).
    // Closed: the peer has gone (end of stream, reset, a failed read).
    // Broken: a header announced a length below 8 or above the maximum.
    Status Read(int socket, uint32_t maximumFrameSize, std::vector<uint8_t*>& packets);
    // The cutting alone, over bytes already received.
    Status Feed(const uint8_t* bytes, size_t size, uint32_t maximumFrameSize, std::vector<uint8_t*>& packets);

    // Bytes of an unfinished frame are waiting.
    bool HasPartialFrame() const { return received > 0 || largeFrame; }
    void Reset();

private:
    Status CutFrames(uint32_t maximumFrameSize, std::vector<uint8_t*>& packets);
    void FillLargeFrame(size_t count, std::vector<uint8_t*>& packets);

    std::vector<uint8_t> buffer;
    // Unparsed bytes lie in [0, received).
    size_t received = 0;
    // A frame larger than a read chunk, filled in place once its header came.
    uint8_t* largeFrame = nullptr;
    size_t largeFrameLength = 0;
    size_t largeFrameFilled = 0;
};

}  // namespace Network
