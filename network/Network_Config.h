#pragma once
// Settings of the socket engine that differ between a game on a LAN and a
// test on one machine. The defaults are the game's; tests override them.

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Network {

// Looks an IPv4 host name up; false when it does not resolve. The address is
// in network order.
using HostResolver = std::function<bool(const std::string& host, in_addr& address)>;

struct NetConfig {
    // Dotted address taken as the host's own; empty: resolve the host name.
    std::string hostAddress;
    // Dotted destination of the beacon; empty: derived from the host address
    // by the beacon's scope.
    std::string beaconDestination;
    std::string beaconBindAddress = "0.0.0.0";
    std::string listenerBindAddress = "0.0.0.0";
    // Port of the LAN session announcements (beacon and listener).
    uint16_t broadcastPort = 3000;
    // Frames announcing more bytes than this close their connection.
    uint32_t maximumFrameSize = 16u * 1024u * 1024u;
    // Longest wait of a blocking read or of a send that the peer holds up.
    int32_t waitLimitMs = 10000;
    // Null: getaddrinfo over IPv4.
    HostResolver resolver;
};

// The process-wide settings; change them before sessions start.
NetConfig& GetNetConfig();

// Resolves through the configured resolver or getaddrinfo.
bool ResolveHost(const std::string& host, in_addr& address);

}  // namespace Network
