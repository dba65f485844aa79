/*
 * Runs a thread that repeats one prepared datagram to a broadcast address. StartBroadcast opens
 * the socket, sets its peer address, builds the packet and hands it to a Qw_Broadcast_Data, from
 * which BeaconThread sends until StopBeacon. SetBroadcastData may change the payload meanwhile, so
 * the packet is read and replaced under the beacon's lock. StopBeacon has to see the thread end
 * before it frees that object.
 */
#include "Network_Broadcast.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstring>

#include "Network_Config.h"
#include "Network_Locks.h"
#include "Network_Session.h"

namespace Network {

Qw_Broadcast_Data::Qw_Broadcast_Data(Qw_Session& session, SocketEntry& entry, uint8_t* packet, int32_t intervalMs)
    : session(session), socketEntry(entry), packet(packet), interval(intervalMs) {}

Qw_Broadcast_Data::~Qw_Broadcast_Data() {
    if (beaconLock)
        session.threadManager->DestroyMutex(beaconLock);
    FreePacket(packet);
}

bool Qw_Broadcast_Data::CreateLock() {
    beaconLock = session.threadManager->CreateMutex();
    return beaconLock != nullptr;
}

// The tag of the old frame is carried over, and on false the current packet stays in use. data
// must not point into the packet itself, which may be freed before the copy.
bool Qw_Broadcast_Data::SetPayload(const void* data, uint32_t length) {
    if ((length > 0 && !data) || length > UINT32_MAX - NetPacketHeader::kSize)
        return false;
    MutexGuard guard(beaconLock);
    if (!guard)
        return false;
    const NetPacketHeader old = NetPacketHeader::Read(packet);
    const uint32_t total = NetPacketHeader::kSize + length;
    if (total > old.totalLength) {
        FreePacket(packet);
        packet = AllocatePacket(total);
    }
    WriteFrame(packet, old.tag, data, length);
    return true;
}

// The lock is held through sendto, or SetPayload could free the packet while it is read;
// MSG_DONTWAIT keeps a full socket buffer from stretching that time.
void Qw_Broadcast_Data::SendOnce() {
    MutexGuard guard(beaconLock);
    if (!guard || socketEntry.socket == -1 || !packet)
        return;
    // A lost datagram is not retried: the next interval sends again.
    sendto(socketEntry.socket, packet, GetPacketLength(packet), MSG_NOSIGNAL | MSG_DONTWAIT,
           socketEntry.peerAddress.GetSockAddrPointer(), sizeof(sockaddr_in));
}

// The low bits are set in host order and the result is swapped back: 0x0A010203 with scope 2
// becomes 0x0A01FFFF, both seen in host order.
uint32_t BroadcastDestination(uint32_t hostAddress, int32_t scope) {
    const uint32_t host = ntohl(hostAddress);
    switch (scope) {
        case 1:
            return htonl(host | 0x000000FFu);
        case 2:
            return htonl(host | 0x0000FFFFu);
        case 3:
            return htonl(host | 0x00FFFFFFu);
        default:
            return htonl(0xFFFFFFFFu);
    }
}

bool Qw_Session::StartBroadcast(uint16_t port, int32_t scope, int32_t intervalMs, int32_t tag, const void* data,
                                uint32_t length, int32_t beaconPriority) {
    if (beaconThread || !running || (length > 0 && !data) || length > UINT32_MAX - NetPacketHeader::kSize)
        return false;
    const NetConfig& config = GetNetConfig();
    const NetAddress bindAddress(config.beaconBindAddress.c_str(), 0);
    SocketEntry* entry = CreateSocket(kBeaconKey, kDatagram, bindAddress, 0,
                                      kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking);
    if (!entry)
        return false;

    NetAddress destination = hostAddress;
    destination.SetPort(port);
    if (config.beaconDestination.empty())
        destination.SetIPv4(BroadcastDestination(hostAddress.GetIPv4(), scope));
    else
        ResolveNetAddress(config.beaconDestination.c_str(), port, destination);
    // Resolving a configured destination overwrites the text, so it is set again here: the entry's
    // text is the host's, not the broadcast target's.
    destination.SetText(hostAddress.GetText());
    entry->peerAddress = destination;

    uint8_t* packet = BuildPacket(tag, data, length);
    Qw_Broadcast_Data* beacon = new ("Network_Engine", __LINE__) Qw_Broadcast_Data(*this, *entry, packet, intervalMs);
    // Cleared before the thread starts; cleared later, it could wipe the mark of a thread that had
    // already ended, and StopBeacon would wait on.
    beaconEnded = 0;
    if (beacon->CreateLock())
        beaconThread = threadManager->StartThread(BeaconThread, nullptr, beacon, ToThreadPriority(beaconPriority),
                                                  false);
    if (!beaconThread) {
        // The beacon took over the packet, so its destructor frees it along with the lock.
        delete beacon;
        CloseSocket(kBeaconKey, true);
        return false;
    }
    broadcast = beacon;
    return true;
}

bool Qw_Session::SetBroadcastData(const void* data, uint32_t length) {
    return broadcast && broadcast->SetPayload(data, length);
}

void Qw_Session::BeaconThread(PAL::Thread* thread) {
    Qw_Broadcast_Data& beacon = *static_cast<Qw_Broadcast_Data*>(thread->userData);
    // The first datagram leaves at once, the next ones at the interval.
    while (PAL::ThreadManager::KeepRunning(thread)) {
        beacon.SendOnce();
        PAL::ThreadManager::Sleep(static_cast<unsigned>(beacon.GetInterval()), thread);
    }
    // The last use of the beacon: once the end is signalled, StopBeacon may delete it.
    beacon.session.SignalThreadEnd(beacon.session.beaconEnded);
}

void Qw_Session::StopBeacon() {
    if (!beaconThread)
        return;
    threadManager->StopThread(beaconThread, false);
    // The beacon sends through its socket entry: it ends before the entry goes.
    WaitForThreadEnd(beaconEnded);
    beaconThread = nullptr;
    delete broadcast;
    broadcast = nullptr;
}

}  // namespace Network
