/*
 * Works out whether an X server listens where a DISPLAY name points, and sets what happens when an
 * open X connection breaks. The probe parses the name into a local socket or a TCP host and
 * number, then merely connects and closes again. No X handshake takes place, so a positive answer
 * says nothing about whether the server would admit the program. The lost-connection handler is
 * independent of the probe and shares no state with it.
 */
#include "PAL_XDisplay.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "PAL_Error.h"

namespace PAL {
namespace {

constexpr int kFirstXPort = 6000;
constexpr int kConnectTimeoutMilliseconds = 2000;

// Where a DISPLAY name says its X server listens.
struct XServerAddress {
    bool local = false;  // this machine's X socket, not TCP
    std::string host;    // for TCP; empty means this machine
    int number = 0;
};

// The five-digit cap keeps std::stoi within int range, so it cannot throw here. On failure value
// stays untouched.
bool ParseDigits(const std::string& text, int& value) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// [transport/][host]:number[.screen], as Xlib reads it.
bool ParseDisplayName(const std::string& name, XServerAddress& address) {
    std::string rest = name;
    std::string transport;
    const size_t slash = rest.find('/');
    // A slash counts as a transport separator only before the last colon: "tcp/box:1.0" gives
    // transport "tcp" and leaves "box:1.0".
    if (slash != std::string::npos && slash < rest.rfind(':')) {
        transport = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
        if (transport != "unix" && transport != "tcp" && transport != "inet" && transport != "inet6")
            return false;
    }
    // The last colon is the separator because an IPv6 host has colons of its own: "[::1]:0" splits
    // into "[::1]" and "0", and the brackets are then stripped for the resolver.
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos)
        return false;
    std::string host = rest.substr(0, colon);
    // "host::N" is DECnet; a host that is a path is a socket of macOS's launchd.
    if ((!host.empty() && (host.back() == ':' || host.front() == '/')))
        return false;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);

    std::string number = rest.substr(colon + 1);
    const size_t dot = number.find('.');
    // The screen must be numeric for the name to be accepted, but its value is dropped, since all
    // screens share one server.
    int screen = 0;
    if (dot != std::string::npos) {
        if (!ParseDigits(number.substr(dot + 1), screen))
            return false;
        number.resize(dot);
    }
    if (!ParseDigits(number, address.number))
        return false;

    // ":0" and "unix:0" mean the local socket, while "localhost:0" goes over TCP.
    if (transport == "unix" || (transport.empty() && (host.empty() || host == "unix"))) {
        address.local = true;
    } else {
        address.host = host.empty() || host == "unix" ? "localhost" : host;
    }
    return true;
}

bool ConnectsToLocalSocket(int number, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // An abstract name starts with a zero byte and is as long as it says.
    const size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // A file path counts its terminating zero, an abstract name its leading one. For display 0 the
    // path has 17 characters, so both lengths come to the offset of sun_path plus 18.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    const bool connected = connect(connection, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(connection);
    return connected;
}

// The socket is non-blocking, so that an unresponsive host costs at most the given time instead of
// the system's own connect timeout.
bool ConnectsWithin(const addrinfo& candidate, int milliseconds) {
    const int connection =
        socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, candidate.ai_protocol);
    if (connection < 0)
        return false;
    bool connected = connect(connection, candidate.ai_addr, candidate.ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd waiting{connection, POLLOUT, 0};
        int error = 0;
        socklen_t errorSize = sizeof(error);
        // A failed connect also makes the socket writable, so SO_ERROR has to tell success from
        // refusal. A timeout or an interrupted poll counts as no connection.
        connected = poll(&waiting, 1, milliseconds) == 1 &&
                    getsockopt(connection, SOL_SOCKET, SO_ERROR, &error, &errorSize) == 0 && error == 0;
    }
    close(connection);
    return connected;
}

bool ConnectsOverTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool connected = false;
    // Each resolved address gets the full timeout, so a host with several silent addresses can
    // take a multiple of it.
    for (const addrinfo* candidate = found; candidate && !connected; candidate = candidate->ai_next)
        connected = ConnectsWithin(*candidate, kConnectTimeoutMilliseconds);
    freeaddrinfo(found);
    return connected;
}

int EndOnLostDisplay(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    ReportFatalError(ECONNRESET, std::string("The connection to the display \"") + (name ? name : "") +
                                     "\" was lost: its X server ended or closed the connection, and the game "
                                     "cannot go on without it.");
}

}  // namespace

XServerAnswer ProbeXServer(const std::string& display) {
    XServerAddress address;
    if (!ParseDisplayName(display, address))
        return XServerAnswer::kUnknown;
    bool answers = false;
    if (address.local)
        answers = ConnectsToLocalSocket(address.number, true) || ConnectsToLocalSocket(address.number, false);
    else
        answers = address.number <= 65535 - kFirstXPort && ConnectsOverTcp(address.host, kFirstXPort + address.number);
    return answers ? XServerAnswer::kAnswers : XServerAnswer::kNothing;
}

// Xlib keeps one such handler for the whole process, so this replaces any set earlier.
void EndProcessWhenXDisplayIsLost() { XSetIOErrorHandler(EndOnLostDisplay); }

}  // namespace PAL
