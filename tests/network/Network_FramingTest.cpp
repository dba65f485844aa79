/*
 * Checks how a byte stream is cut back into packets and how single datagrams are validated. Every
 * frame starts with an 8-byte header holding a tag and a total length that includes the header.
 * The stream tests send chosen pieces through a real TCP pair, or feed them directly, into a
 * StreamReassembly, which keeps an unfinished frame between calls and hands out packets the caller
 * must free. Table-driven cases give the status and frames expected after each piece. Datagrams
 * keep no state: one is accepted or refused as a whole.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Core_Core.h"
#include "Network_Packet.h"
#include "Network_SocketEntry.h"
#include "Network_TestSupport.h"

namespace {

using Network::StreamReassembly;
using Status = Network::StreamReassembly::Status;
using Bytes = std::vector<uint8_t>;

// Limits the total length, header included: 1024 is accepted and 1025 breaks the stream.
constexpr uint32_t kMaximum = 1024;

// Builds a correct frame, so the payload "first" gives 8 + 5 = 13 bytes.
Bytes Frame(int32_t tag, const std::string& payload) {
    Bytes bytes(8 + payload.size());
    Network::WriteFrame(bytes.data(), tag, payload.data(), static_cast<uint32_t>(payload.size()));
    return bytes;
}

// Builds a header alone with whatever length the caller claims. Nothing compares the claim with
// real data, which lets the cases announce lengths that are too small, too large or not yet
// delivered.
Bytes Header(int32_t tag, uint32_t totalLength) {
    Bytes bytes(8);
    Network::NetPacketHeader header;
    header.tag = tag;
    header.totalLength = totalLength;
    header.Write(bytes.data());
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Takes the bytes from the first position up to, but not including, the second. Both must lie
// within the data, in that order.
Bytes Slice(const Bytes& bytes, size_t from, size_t to) { return Bytes(bytes.begin() + from, bytes.begin() + to); }

// A connected TCP pair on 127.0.0.1 with a port from the kernel.
class StreamPair {
public:
    StreamPair() {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port in the address is still 0, so the kernel picks one. It has to be read back with
        // getsockname before the writer can connect to it.
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        writer = socket(AF_INET, SOCK_STREAM, 0);
        // One thread can do both ends, because the kernel completes the connection into the listen
        // queue before accept is called.
        connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        reader = accept(listener, nullptr, nullptr);
        close(listener);
    }
    ~StreamPair() {
        // CloseWriter sets the descriptor to -1, which prevents a second close of a number that
        // may by then belong to another socket.
        if (writer != -1)
            close(writer);
        close(reader);
    }

    // Sends the bytes and waits until all of them have reached the reader, so that one read sees
    // the whole piece however TCP splits it. The reader must have been drained before, since older
    // bytes would satisfy the count too early.
    void Write(const Bytes& bytes) {
        ASSERT_EQ(send(writer, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        // The reader sees everything written before it reads.
        const double deadline = Core::GetTime() + NetworkTest::kWaitLimitMs;
        while (Network::GetBytesWaiting(reader) < static_cast<int32_t>(bytes.size()) && Core::GetTime() < deadline)
            usleep(1000);
    }
    void CloseWriter(bool reset) {
        if (reset) {
            // Lingering for zero seconds makes close send a reset instead of an orderly end of
            // stream.
            const linger abort{1, 0};
            setsockopt(writer, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        }
        close(writer);
        writer = -1;
        pollfd waiter{reader, POLLIN, 0};
        // Waits until the end or the reset has arrived, so the next read can't run ahead of it.
        poll(&waiter, 1, NetworkTest::kWaitLimitMs);
    }

    int writer = -1;
    int reader = -1;
};

struct Delivered {
    Status status;
    std::vector<Bytes> frames;
};

// Performs one read and turns its packets into plain byte vectors. Each packet is freed right
// after it is copied, so the result can be compared without any further cleanup.
Delivered ReadAll(StreamReassembly& reassembly, int socket) {
    std::vector<uint8_t*> packets;
    Delivered delivered{reassembly.Read(socket, kMaximum, packets), {}};
    for (uint8_t* packet : packets) {
        delivered.frames.emplace_back(packet, packet + Network::GetPacketLength(packet));
        Network::FreePacket(packet);
    }
    return delivered;
}

// One piece to send, with the status and the frames that the single read after it must give.
struct ReadStep {
    Bytes written;
    Status status;
    std::vector<Bytes> frames;
};

struct ReassemblyCase {
    const char* name;
    std::vector<ReadStep> steps;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes.
void PrintTo(const ReassemblyCase& value, std::ostream* out) { *out << value.name; }

// These frames are 13, 20 and 48 bytes long. They stand above the tables that use them because
// globals in one source file are initialised from top to bottom.
const Bytes kFirst = Frame(1, "first");
const Bytes kSecond = Frame(-2, "second frame");
const Bytes kThird = Frame(3, std::string(40, 'x'));

// In the third case the first write has 13 + 20 + 12 = 45 bytes: two whole frames, then a header
// with 4 bytes of payload, which must wait for the other 36. A bad length breaks the stream as
// soon as the header is complete, without its payload, but frames in front of it are still
// delivered. The largest frame is 8 + 1016 = 1024 bytes.
std::vector<ReassemblyCase> ReassemblyCases() {
    return {
        {"FewerThanEightBytesWaitForTheRest",
         {{Slice(kFirst, 0, 5), Status::Open, {}}, {Slice(kFirst, 5, kFirst.size()), Status::Open, {kFirst}}}},
        {"HeaderWithPartOfItsPayloadWaits",
         {{Slice(kThird, 0, 20), Status::Open, {}},
          {Slice(kThird, 20, 30), Status::Open, {}},
          {Slice(kThird, 30, kThird.size()), Status::Open, {kThird}}}},
        {"TwoWholeFramesAndPartOfAThirdDeliverTwoInOrder",
         {{Join({kFirst, kSecond, Slice(kThird, 0, 12)}), Status::Open, {kFirst, kSecond}},
          {Slice(kThird, 12, kThird.size()), Status::Open, {kThird}}}},
        {"TotalLengthEightIsAnEmptyPayload", {{Header(9, 8), Status::Open, {Header(9, 8)}}}},
        {"LengthBelowEightBreaksTheStream", {{Join({kFirst, Header(1, 7)}), Status::Broken, {kFirst}}}},
        {"LengthAboveTheMaximumBreaksTheStream", {{Header(1, kMaximum + 1), Status::Broken, {}}}},
        {"TheMaximumItselfIsAccepted",
         {{Join({Header(4, kMaximum), Bytes(kMaximum - 8, 0xAB)}), Status::Open,
           {Join({Header(4, kMaximum), Bytes(kMaximum - 8, 0xAB)})}}}},
    };
}

class Reassembly : public ::testing::TestWithParam<ReassemblyCase> {};

TEST_P(Reassembly, DeliversWholeFramesInStreamOrder) {
    StreamPair pair;
    // One object serves all steps of a case, because the unfinished frame it keeps between reads
    // is what the case tests.
    StreamReassembly reassembly;
    for (const ReadStep& step : GetParam().steps) {
        pair.Write(step.written);
        const Delivered delivered = ReadAll(reassembly, pair.reader);
        EXPECT_EQ(delivered.status, step.status);
        EXPECT_EQ(delivered.frames, step.frames);
    }
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Reassembly, ::testing::ValuesIn(ReassemblyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReassemblyClosing, ReadableWithNothingAndAResetMidFrameAreClosed) {
    for (const bool reset : {false, true}) {
        StreamPair pair;
        StreamReassembly reassembly;
        // Sends 20 of the 48 bytes, so a frame is unfinished when the connection ends. Both the
        // orderly end and the reset must report Closed and must not deliver the fragment.
        pair.Write(Slice(kThird, 0, 20));
        EXPECT_EQ(ReadAll(reassembly, pair.reader).status, Status::Open);
        pair.CloseWriter(reset);
        const Delivered delivered = ReadAll(reassembly, pair.reader);
        EXPECT_EQ(delivered.status, Status::Closed) << "reset " << reset;
        EXPECT_TRUE(delivered.frames.empty());
    }
}

TEST(ReassemblyRead, LargeAndSmallFramesBackToBackArriveWholeThroughASocket) {
    // Frames larger than a read chunk are received in place, one after the
    // other, with small ones between them and a large one cut at the end.
    const uint32_t maximum = 1u << 20;
    std::vector<Bytes> frames;
    for (int32_t tag = 0; tag < 6; ++tag) {
        // Tags 1 and 4 get payloads of 11 and 14 bytes, the others 270000 bytes and more. The
        // extra 4099 per tag gives the large frames different lengths, so they end at different
        // offsets.
        const bool large = tag % 3 != 1;
        std::string payload(large ? 270000 + 4099 * tag : 10 + tag, static_cast<char>('a' + tag));
        // A byte that differs from its neighbours marks the middle, so data shifted inside a frame
        // does not compare equal.
        payload[payload.size() / 2] = static_cast<char>(tag);
        frames.push_back(Frame(tag, payload));
    }
    const Bytes stream = Join({frames[0], frames[1], frames[2], frames[3], frames[4], frames[5]});

    StreamPair pair;
    // The stream outgrows the socket buffers: a writer of its own fills them.
    std::thread writer([&] { send(pair.writer, stream.data(), stream.size(), MSG_NOSIGNAL); });
    StreamReassembly reassembly;
    std::vector<Bytes> received;
    Status status = Status::Open;
    const double deadline = Core::GetTime() + NetworkTest::kWaitLimitMs;
    // The writer thread can finish sending only while this loop drains the socket. The loop ends
    // when all frames are in, when the stream stops being open or at the deadline.
    while (status == Status::Open && received.size() < frames.size() && Core::GetTime() < deadline) {
        pollfd waiter{pair.reader, POLLIN, 0};
        poll(&waiter, 1, NetworkTest::kWaitLimitMs);
        std::vector<uint8_t*> packets;
        status = reassembly.Read(pair.reader, maximum, packets);
        // Packets go back before the next read, which may receive into them.
        for (uint8_t* packet : packets) {
            received.emplace_back(packet, packet + Network::GetPacketLength(packet));
            Network::FreePacket(packet);
        }
    }
    writer.join();
    // The writer's socket is still open, so any other status would mean that the stream was
    // misread.
    EXPECT_EQ(status, Status::Open);
    ASSERT_EQ(received.size(), frames.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing hundreds of thousands of bytes.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE(received[i] == frames[i]) << "frame " << i;
    EXPECT_FALSE(reassembly.HasPartialFrame());
}

TEST(ReassemblyFeed, ByteByByteGivesTheSameFramesAsOneChunk) {
    // The large frame passes the read chunk: it is filled in place.
    const Bytes large = Frame(8, std::string(270000, 'L'));
    const Bytes stream = Join({kFirst, Header(5, 8), kSecond, large, kThird});
    StreamReassembly whole;
    StreamReassembly pieces;
    std::vector<uint8_t*> fromWhole;
    std::vector<uint8_t*> fromPieces;
    const uint32_t maximum = 1u << 20;
    EXPECT_EQ(whole.Feed(stream.data(), stream.size(), maximum, fromWhole), Status::Open);
    // Feeding single bytes makes every position a boundary, including those inside a header, so
    // the state kept between calls has to carry each partly read header and payload.
    for (uint8_t byte : stream)
        ASSERT_EQ(pieces.Feed(&byte, 1, maximum, fromPieces), Status::Open);
    // The counts are checked first because the loop below indexes both lists up to 5.
    ASSERT_EQ(fromWhole.size(), 5u);
    ASSERT_EQ(fromPieces.size(), 5u);
    // Position 3 is the large frame, 8 + 270000 bytes. The empty frame at position 1 counts as a
    // packet as well.
    EXPECT_EQ(Network::GetPacketLength(fromPieces[3]), large.size());
    for (size_t i = 0; i < 5; ++i) {
        const uint32_t length = Network::GetPacketLength(fromWhole[i]);
        EXPECT_EQ(length, Network::GetPacketLength(fromPieces[i]));
        EXPECT_EQ(0, std::memcmp(fromWhole[i], fromPieces[i], length));
        Network::FreePacket(fromWhole[i]);
        Network::FreePacket(fromPieces[i]);
    }
    EXPECT_FALSE(pieces.HasPartialFrame());
}

// For a refused datagram packetLength is 0 and is not looked at.
struct DatagramCase {
    const char* name;
    Bytes datagram;
    bool accepted;
    uint32_t packetLength;
};

void PrintTo(const DatagramCase& value, std::ostream* out) { *out << value.name; }

class Datagrams : public ::testing::TestWithParam<DatagramCase> {};

TEST_P(Datagrams, AcceptOnlyLengthsFromEightToTheBytesReceived) {
    const DatagramCase& datagram = GetParam();
    // Returns a packet that the caller must free, or null when the datagram is refused. The
    // comparison covers only the length given in the header, so ignored trailing bytes play no
    // part.
    uint8_t* packet = Network::ParseDatagram(datagram.datagram.data(), datagram.datagram.size());
    ASSERT_EQ(packet != nullptr, datagram.accepted);
    if (packet) {
        EXPECT_EQ(Network::GetPacketLength(packet), datagram.packetLength);
        EXPECT_EQ(0, std::memcmp(packet, datagram.datagram.data(), datagram.packetLength));
        Network::FreePacket(packet);
    }
}

// The claimed length must be at least 8 and at most the bytes received. Three extra bytes after a
// 13-byte frame are dropped and the packet stays at 13. A length of 4 fails although 12 bytes
// arrived, a length of 9 fails with only 8 there, and 0xFFFFFFFF must not pass by wrapping around.
INSTANTIATE_TEST_SUITE_P(
    Table, Datagrams,
    ::testing::Values(DatagramCase{"Whole", kFirst, true, static_cast<uint32_t>(kFirst.size())},
                      DatagramCase{"EmptyPayload", Header(0, 8), true, 8},
                      DatagramCase{"TrailingBytesIgnored", Join({kFirst, Bytes(3, 1)}), true,
                                   static_cast<uint32_t>(kFirst.size())},
                      DatagramCase{"Empty", Bytes(), false, 0},
                      DatagramCase{"ShorterThanAHeader", Slice(kFirst, 0, 7), false, 0},
                      DatagramCase{"LengthFour", Join({Header(0, 4), Bytes(8, 0)}), false, 0},
                      DatagramCase{"LengthPastTheDatagram", Header(0, 9), false, 0},
                      DatagramCase{"HugeLength", Header(0, 0xFFFFFFFFu), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
