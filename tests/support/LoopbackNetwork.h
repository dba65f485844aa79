#pragma once
// Network tests stay on the loopback network: the host is 127.0.0.1, the
// beacon goes to 127.255.255.255 and listeners bind there.

#include "Network_Config.h"

namespace TestSupport {

inline void UseLoopbackNetwork(int waitLimitMs) {
    Network::NetConfig& config = Network::GetNetConfig();
    config = Network::NetConfig();
    config.hostAddress = "127.0.0.1";
    config.beaconBindAddress = "127.0.0.1";
    config.beaconDestination = "127.255.255.255";
    config.listenerBindAddress = "127.255.255.255";
    config.waitLimitMs = waitLimitMs;
}

}  // namespace TestSupport
