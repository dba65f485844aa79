#pragma once
// An IPv4 endpoint: the socket address handed to the socket calls as it
// stands, and its dotted text (or the host name it was made from).

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace Network {

class NetAddress {
public:
    // 0.0.0.0:0 with empty text.
    NetAddress();
    // Through ResolveNetAddress.
    NetAddress(const char* host, uint16_t port);

    // Text := dotted form of the address.
    void UpdateText();
    // Port and IPv4 address are equal; family and text are not compared.
    bool Equals(const NetAddress& other) const;

    const sockaddr_in& GetSockAddr() const { return address; }
    sockaddr_in& GetSockAddr() { return address; }
    const sockaddr* GetSockAddrPointer() const { return reinterpret_cast<const sockaddr*>(&address); }
    sockaddr* GetSockAddrPointer() { return reinterpret_cast<sockaddr*>(&address); }

    // Host order.
    uint16_t GetPort() const { return ntohs(address.sin_port); }
    void SetPort(uint16_t port) { address.sin_port = htons(port); }
    // Network order.
    uint32_t GetIPv4() const { return address.sin_addr.s_addr; }
    void SetIPv4(uint32_t networkOrder) { address.sin_addr.s_addr = networkOrder; }

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }

private:
    sockaddr_in address;
    std::string text;
};

// Fills out from a host (dotted or a name; may be null) and a port. A host that
// does not resolve, and the all-ones address, give address 0. Without a host
// the address is 0 and the text is left as it was.
void ResolveNetAddress(const char* host, uint16_t port, NetAddress& out);

// Dotted text of an address in network order.
std::string FormatIPv4(uint32_t networkOrder);

}  // namespace Network
