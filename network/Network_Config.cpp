/*
 * Holds the engine's one settings object and looks up IPv4 host names, through the configured
 * resolver if there is one and through getaddrinfo otherwise.
 */
#include "Network_Config.h"

#include <netdb.h>
#include <sys/socket.h>

namespace Network {

NetConfig& GetNetConfig() {
    static NetConfig config;
    return config;
}

bool ResolveHost(const std::string& host, in_addr& address) {
    const NetConfig& config = GetNetConfig();
    if (config.resolver)
        return config.resolver(host, address);

    // The first IPv4 result wins and later ones are ignored; if there is none, address is left as
    // it was.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* results = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0 || !results)
        return false;
    bool found = false;
    for (const addrinfo* result = results; result; result = result->ai_next) {
        if (result->ai_family == AF_INET && result->ai_addr) {
            address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
            found = true;
            break;
        }
    }
    freeaddrinfo(results);
    return found;
}

}  // namespace Network
