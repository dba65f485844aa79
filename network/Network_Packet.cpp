#include "Network_Packet.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Core_Memory.h"

namespace Network {
namespace {

constexpr const char* kSourceName = "Network_Engine";
constexpr size_t kLeastReadSize = 64 * 1024;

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

uint8_t* AllocatePacket(size_t size) {
    return static_cast<uint8_t*>(Core::TrackedHeapAllocateArray(size, kSourceName, __LINE__));
}

void FreePacket(uint8_t* packet) {
    if (packet)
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
    // The rest of a large frame is received straight into its packet, what
    // follows it into the buffer, which has room for everything waiting (at
    // least a chunk): one read takes all there is.
    int waiting = 0;
    if (ioctl(socket, FIONREAD, &waiting) != 0)
        waiting = 0;
    const size_t wanted = std::max(static_cast<size_t>(std::max(waiting, 0)), kLeastReadSize);
    if (buffer.size() - received < wanted)
        buffer.resize(received + wanted);
    iovec pieces[2];
    size_t pieceCount = 0;
    if (largeFrame)
        pieces[pieceCount++] = {largeFrame + largeFrameFilled, largeFrameLength - largeFrameFilled};
    pieces[pieceCount++] = {buffer.data() + received, buffer.size() - received};
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = pieceCount;

    ssize_t count;
    do {
        count = recvmsg(socket, &message, MSG_DONTWAIT);
    } while (count < 0 && errno == EINTR);
    // Readable with nothing to read: the peer has closed its end.
    if (count == 0)
        return Status::Closed;
    if (count < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? Status::Open : Status::Closed;

    size_t left = static_cast<size_t>(count);
    if (largeFrame) {
        const size_t taken = std::min(left, largeFrameLength - largeFrameFilled);
        FillLargeFrame(taken, packets);
        left -= taken;
    }
    received += left;
    return CutFrames(maximumFrameSize, packets);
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
            if (!largeFrame && totalLength > kLeastReadSize) {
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
