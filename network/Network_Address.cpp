/*
 * Turns a host string and a port into an IPv4 socket address held in network order, through
 * ResolveNetAddress, and turns the address back into dotted text through FormatIPv4.
 */
#include "Network_Address.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstring>

#include "Network_Config.h"

namespace Network {

NetAddress::NetAddress() {
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
}

NetAddress::NetAddress(const char* host, uint16_t port) : NetAddress() { ResolveNetAddress(host, port, *this); }

void NetAddress::UpdateText() { text = FormatIPv4(address.sin_addr.s_addr); }

bool NetAddress::Equals(const NetAddress& other) const {
    return address.sin_port == other.address.sin_port && address.sin_addr.s_addr == other.address.sin_addr.s_addr;
}

std::string FormatIPv4(uint32_t networkOrder) {
    in_addr value{};
    value.s_addr = networkOrder;
    char buffer[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &value, buffer, sizeof(buffer)))
        return std::string();
    return buffer;
}

void ResolveNetAddress(const char* host, uint16_t port, NetAddress& out) {
    sockaddr_in& address = out.GetSockAddr();
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    // Every port is taken as it is: the kernel hands out ports above 32767.
    address.sin_port = htons(port);
    if (!host)
        return;

    out.SetText(host);
    in_addr resolved{};
    // Dotted text is parsed first, so it never reaches ResolveHost. INADDR_NONE doubles as the
    // failure mark, which is why a literal all-ones address ends up as 0 as well.
    if (inet_pton(AF_INET, host, &resolved) != 1 && !ResolveHost(host, resolved))
        resolved.s_addr = INADDR_NONE;
    address.sin_addr.s_addr = resolved.s_addr == INADDR_NONE ? 0 : resolved.s_addr;
}

}  // namespace Network
