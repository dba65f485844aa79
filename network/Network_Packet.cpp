#include "Network_Packet.h"

#include <malloc.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "Core_Memory.h"

namespace Network {
namespace {

constexpr const char* kPacketSource = "Network_Engine";
// Frames up to a chunk are received a chunk at a time through the buffer; a
// larger frame is received in place once its header came. Large reads keep
// TCP's receive window growing: reading 64 KiB at a time, a fast sender
// filled a window that stayed small and lost segments to a busy worker.
constexpr size_t kReadChunkSize = 256 * 1024;
constexpr size_t kMostBytesPerRead = 1024 * 1024;

void StoreU32(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t LoadU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool IsAcceptableLength(uint32_t totalLength, uint32_t maximumFrameSize) {
    return totalLength >= NetPacketHeader::kSize && totalLength <= maximumFrameSize;
}

}  // namespace

NetPacketHeader NetPacketHeader::Read(const uint8_t* bytes) {
    NetPacketHeader header;
    header.tag = static_cast<int32_t>(LoadU32(bytes));
    header.totalLength = LoadU32(bytes + 4);
    return header;
}

void NetPacketHeader::Write(uint8_t* bytes) const {
    StoreU32(bytes, static_cast<uint32_t>(tag));
    StoreU32(bytes + 4, totalLength);
}

namespace {

// Blocks of freed large packets, kept for the next frames. Handed back to the
// C heap, such a block is trimmed from it at once, and the next frame of its
// size pays a page fault for every page it is received into. The blocks stay
// heap blocks: a packet taken from here is freed like any other.
class PacketRecycler {
public:
    static constexpr size_t kLeastSize = 16 * 1024;

    constexpr PacketRecycler() = default;
    ~PacketRecycler() {
        std::lock_guard<std::mutex> guard(lock);
        closed = true;
        while (count > 0)
            Core::HeapFreeArray(blocks[--count].bytes);
    }

    // A kept block of at least size bytes and not much more, or null.
    uint8_t* Take(size_t size) {
        std::lock_guard<std::mutex> guard(lock);
        for (size_t i = count; i-- > 0;) {
            if (blocks[i].capacity >= size && blocks[i].capacity / 2 <= size) {
                uint8_t* bytes = blocks[i].bytes;
                keptBytes -= blocks[i].capacity;
                blocks[i] = blocks[--count];
                return bytes;
            }
        }
        return nullptr;
    }

    // False when the block is not kept: small, or no room left.
    bool Keep(uint8_t* packet) {
        const size_t capacity = malloc_usable_size(packet);
        if (capacity < kLeastSize)
            return false;
        std::lock_guard<std::mutex> guard(lock);
        if (closed || count == kMostBlocks || keptBytes + capacity > kMostBytes)
            return false;
        blocks[count++] = {packet, capacity};
        keptBytes += capacity;
        return true;
    }

private:
    static constexpr size_t kMostBlocks = 32;
    static constexpr size_t kMostBytes = 4 * 1024 * 1024;

    struct Block {
        uint8_t* bytes;
        size_t capacity;
    };

    std::mutex lock;
    Block blocks[kMostBlocks] = {};
    size_t count = 0;
    size_t keptBytes = 0;
    bool closed = false;
};

PacketRecycler g_recycler;

}  // namespace

uint8_t* AllocatePacket(size_t size) {
    if (size >= PacketRecycler::kLeastSize) {
        if (uint8_t* recycled = g_recycler.Take(size))
            return recycled;
    }
    return static_cast<uint8_t*>(Core::TrackedHeapAllocateArray(size, kPacketSource, __LINE__));
}

void FreePacket(uint8_t* packet) {
    if (packet && !g_recycler.Keep(packet))
        Core::HeapFreeArray(packet);
}

void WriteFrame(uint8_t* destination, int32_t tag, const void* payload, uint32_t length) {
    NetPacketHeader header;
    header.tag = tag;
    header.totalLength = NetPacketHeader::kSize + length;
    header.Write(destination);
    if (length > 0)
        std::memcpy(destination + NetPacketHeader::kSize, payload, length);
}

uint8_t* BuildPacket(int32_t tag, const void* payload, uint32_t length) {
    uint8_t* packet = AllocatePacket(NetPacketHeader::kSize + static_cast<size_t>(length));
    WriteFrame(packet, tag, payload, length);
    return packet;
}

uint32_t GetPacketLength(const uint8_t* packet) { return packet ? LoadU32(packet + 4) : 0; }

uint8_t* ParseDatagram(const uint8_t* bytes, size_t size) {
    if (size < NetPacketHeader::kSize)
        return nullptr;
    const uint32_t totalLength = NetPacketHeader::Read(bytes).totalLength;
    if (totalLength < NetPacketHeader::kSize || totalLength > size)
        return nullptr;
    uint8_t* packet = AllocatePacket(totalLength);
    std::memcpy(packet, bytes, totalLength);
    return packet;
}

StreamReassembly::~StreamReassembly() { FreePacket(largeFrame); }

StreamReassembly::Status StreamReassembly::Read(int socket, uint32_t maximumFrameSize,
                                                std::vector<uint8_t*>& packets) {
    if (buffer.size() < kReadChunkSize)
        buffer.resize(kReadChunkSize);
    // Reads follow each other while they fill all the room given them, up to
    // a bound that leaves the other sockets their turn.
    size_t taken = 0;
    for (size_t reads = 0; taken < kMostBytesPerRead; ++reads) {
        // The rest of a large frame is received straight into its packet and
        // only the next header into the buffer: that frame is cut there in
        // turn, so large frames never pass through the buffer.
        iovec pieces[2];
        size_t pieceCount = 0;
        if (largeFrame)
            pieces[pieceCount++] = {largeFrame + largeFrameFilled, largeFrameLength - largeFrameFilled};
        const size_t room = largeFrame ? std::min<size_t>(NetPacketHeader::kSize, buffer.size() - received)
                                        : buffer.size() - received;
        pieces[pieceCount++] = {buffer.data() + received, room};
        const size_t wanted = pieces[0].iov_len + (pieceCount > 1 ? pieces[1].iov_len : 0);
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = pieceCount;

        ssize_t count;
        do {
            count = recvmsg(socket, &message, MSG_DONTWAIT);
        } while (count < 0 && errno == EINTR);
        if (count <= 0) {
            // Readable with nothing to read: the peer has closed its end. A
            // later read finding the end leaves it to the next call.
            if (reads > 0)
                return Status::Open;
            if (count == 0)
                return Status::Closed;
            return errno == EAGAIN || errno == EWOULDBLOCK ? Status::Open : Status::Closed;
        }

        size_t left = static_cast<size_t>(count);
        taken += left;
        if (largeFrame) {
            const size_t filled = std::min(left, largeFrameLength - largeFrameFilled);
            FillLargeFrame(filled, packets);
            left -= filled;
        }
        received += left;
        const Status status = CutFrames(maximumFrameSize, packets);
        if (status != Status::Open || static_cast<size_t>(count) < wanted)
            return status;
    }
    return Status::Open;
}

StreamReassembly::Status StreamReassembly::Feed(const uint8_t* bytes, size_t size, uint32_t maximumFrameSize,
                                                std::vector<uint8_t*>& packets) {
    if (largeFrame) {
        const size_t taken = std::min(size, largeFrameLength - largeFrameFilled);
        std::memcpy(largeFrame + largeFrameFilled, bytes, taken);
        FillLargeFrame(taken, packets);
        bytes += taken;
        size -= taken;
    }
    if (buffer.size() - received < size)
        buffer.resize(received + size);
    if (size > 0)
        std::memcpy(buffer.data() + received, bytes, size);
    received += size;
    return CutFrames(maximumFrameSize, packets);
}

void StreamReassembly::FillLargeFrame(size_t count, std::vector<uint8_t*>& packets) {
    largeFrameFilled += count;
    if (largeFrameFilled < largeFrameLength)
        return;
    packets.push_back(largeFrame);
    largeFrame = nullptr;
    largeFrameLength = largeFrameFilled = 0;
}

StreamReassembly::Status StreamReassembly::CutFrames(uint32_t maximumFrameSize, std::vector<uint8_t*>& packets) {
    size_t parse = 0;
    Status status = Status::Open;
    while (received - parse >= NetPacketHeader::kSize) {
        const uint32_t totalLength = NetPacketHeader::Read(buffer.data() + parse).totalLength;
        if (!IsAcceptableLength(totalLength, maximumFrameSize)) {
            status = Status::Broken;
            break;
        }
        const size_t waiting = received - parse;
        if (waiting < totalLength) {
            // A frame larger than a chunk gets its packet now: the rest of it
            // is received in place, not through the buffer.
            if (!largeFrame && totalLength > kReadChunkSize) {
                largeFrame = AllocatePacket(totalLength);
                largeFrameLength = totalLength;
                largeFrameFilled = waiting;
                std::memcpy(largeFrame, buffer.data() + parse, waiting);
                parse = received;
            }
            break;
        }
        uint8_t* packet = AllocatePacket(totalLength);
        std::memcpy(packet, buffer.data() + parse, totalLength);
        packets.push_back(packet);
        parse += totalLength;
    }
    if (status == Status::Broken) {
        Reset();
        return status;
    }
    // The rest moves down once per read, so the next frame starts the buffer.
    if (parse > 0) {
        std::memmove(buffer.data(), buffer.data() + parse, received - parse);
        received -= parse;
    }
    return status;
}

void StreamReassembly::Reset() {
    std::vector<uint8_t>().swap(buffer);
    received = 0;
    FreePacket(largeFrame);
    largeFrame = nullptr;
    largeFrameLength = largeFrameFilled = 0;
}

}  // namespace Network
