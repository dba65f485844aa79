// Whether anything answers at a DISPLAY name, checked against listeners the
// test opens itself: this machine's X sockets, abstract and in the file
// system, and TCP on the loopback address.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "PAL_XDisplay.h"

namespace {

using PAL::XServerAnswer;

// Display numbers far above any a desktop or the test run uses.
constexpr int kFirstNumber = 1900;
constexpr int kLastNumber = 1999;

std::string LocalSocketPath(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

// A socket that takes connections on a display's address until it goes.
class Listener {
public:
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener() {
        if (socket_ >= 0)
            close(socket_);
        if (!path_.empty())
            unlink(path_.c_str());
    }

    // The first free display number from the one given, on each kind of
    // address.
    static Listener Abstract(int from) {
        Listener listener(AF_UNIX);
        for (int number = from; number <= kLastNumber && listener.number_ < 0; ++number) {
            if (access(LocalSocketPath(number).c_str(), F_OK) == 0)
                continue;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = LocalSocketPath(number);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            listener.Bind(number, &address, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size()));
        }
        return listener;
    }
    static Listener InFileSystem(int from) {
        Listener listener(AF_UNIX);
        mkdir("/tmp/.X11-unix", 01777);
        for (int number = from; number <= kLastNumber && listener.number_ < 0; ++number) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = LocalSocketPath(number);
            std::memcpy(address.sun_path, path.data(), path.size());
            if (listener.Bind(number, &address, sizeof(address)))
                listener.path_ = path;
        }
        return listener;
    }
    static Listener Tcp(int from) {
        Listener listener(AF_INET);
        for (int number = from; number <= kLastNumber && listener.number_ < 0; ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(uint16_t(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            listener.Bind(number, &address, sizeof(address));
        }
        return listener;
    }

    int Number() const { return number_; }

    Listener(Listener&& other) noexcept : socket_(other.socket_), number_(other.number_), path_(other.path_) {
        other.socket_ = -1;
        other.path_.clear();
    }

private:
    explicit Listener(int family) : socket_(socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}

    bool Bind(int number, const void* address, socklen_t length) {
        if (bind(socket_, static_cast<const sockaddr*>(address), length) != 0 || listen(socket_, 4) != 0)
            return false;
        number_ = number;
        return true;
    }

    int socket_;
    int number_ = -1;
    std::string path_;
};

// A display number nothing listens on, on any kind of address.
int FreeNumber() {
    for (int number = kLastNumber; number >= kFirstNumber; --number) {
        if (access(LocalSocketPath(number).c_str(), F_OK) != 0 &&
            PAL::ProbeXServer(":" + std::to_string(number)) == XServerAnswer::kNothing &&
            PAL::ProbeXServer("127.0.0.1:" + std::to_string(number)) == XServerAnswer::kNothing)
            return number;
    }
    return -1;
}

TEST(XServerProbe, AnswersWhereSomethingListensAndNotElsewhere) {
    // Each on a number of its own, so that each is all that answers there.
    const Listener abstract = Listener::Abstract(kFirstNumber);
    ASSERT_GE(abstract.Number(), 0);
    const Listener file = Listener::InFileSystem(abstract.Number() + 1);
    const Listener tcp = Listener::Tcp(std::max(abstract.Number(), file.Number()) + 1);
    ASSERT_GE(tcp.Number(), 0);
    const int free = FreeNumber();
    ASSERT_GE(free, 0);
    const std::string a = std::to_string(abstract.Number());
    const std::string f = std::to_string(file.Number());
    const std::string t = std::to_string(tcp.Number());
    const std::string n = std::to_string(free);

    struct Case {
        std::string display;
        XServerAnswer answer;
    };
    std::vector<Case> cases = {
        {":" + a, XServerAnswer::kAnswers},
        {":" + a + ".0", XServerAnswer::kAnswers},
        {"unix:" + a, XServerAnswer::kAnswers},
        {"unix/:" + a + ".1", XServerAnswer::kAnswers},
        {"127.0.0.1:" + t, XServerAnswer::kAnswers},
        {"tcp/127.0.0.1:" + t + ".0", XServerAnswer::kAnswers},
        {"[127.0.0.1]:" + t, XServerAnswer::kAnswers},
        {"tcp/:" + t, XServerAnswer::kAnswers},
        {":" + n, XServerAnswer::kNothing},
        {"unix:" + n, XServerAnswer::kNothing},
        {"127.0.0.1:" + n, XServerAnswer::kNothing},
        // A TCP display is not looked for on the local socket.
        {"127.0.0.1:" + a, XServerAnswer::kNothing},
        {"", XServerAnswer::kUnknown},
        {"display", XServerAnswer::kUnknown},
        {":", XServerAnswer::kUnknown},
        {":x", XServerAnswer::kUnknown},
        {":0.", XServerAnswer::kUnknown},
        {":99999999999", XServerAnswer::kUnknown},
        {"host::0", XServerAnswer::kUnknown},
        {"/private/tmp/launch-1/org.xquartz:0", XServerAnswer::kUnknown},
        {"smtp/host:0", XServerAnswer::kUnknown},
    };
    // The X socket folder may not be this user's to write in.
    if (file.Number() >= 0)
        cases.push_back({":" + f, XServerAnswer::kAnswers});
    for (const Case& test : cases)
        EXPECT_EQ(PAL::ProbeXServer(test.display), test.answer) << '"' << test.display << '"';
}

}  // namespace
