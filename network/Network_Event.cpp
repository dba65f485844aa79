/*
 * Fills an event's packet views from the frame's own header and clears them together, since the
 * payload points into the packet.
 */
#include "Network_Event.h"

#include "Network_Packet.h"

namespace Network {

NetEvent::NetEvent(int32_t kind, Qw_Session* session, const NetCallback* callback, int32_t key, SocketEntry* entry,
                   const NetAddress& address, uint8_t* packet, uint8_t result)
    : callback(callback), packet(packet), kind(kind), session(session), key(key), socketEntry(entry),
      address(address), result(result) {
    if (!packet)
        return;
    const NetPacketHeader header = NetPacketHeader::Read(packet);
    packetLength = header.totalLength;
    tag = header.tag;
    payload = packet + NetPacketHeader::kSize;
    // Needs a total length of at least 8, or the unsigned subtraction wraps; a 20-byte frame gives
    // 12.
    payloadLength = header.totalLength - NetPacketHeader::kSize;
}

void NetEvent::DetachPacket() {
    packet = nullptr;
    packetLength = 0;
    payload = nullptr;
    payloadLength = 0;
}

}  // namespace Network
