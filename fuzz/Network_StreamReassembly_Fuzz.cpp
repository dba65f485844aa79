// Stream reassembly over arbitrary bytes arriving in arbitrary chunks: each
// chunk is one length byte followed by up to that many stream bytes.
#include "FuzzSupport.h"
#include "Network_Packet.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    // Above the reassembly's read chunk, so that large frames filled in place
    // are reached too.
    constexpr std::uint32_t kMaximumFrameSize = 1u << 20;

    std::vector<std::uint8_t> Frame(std::int32_t tag, std::uint32_t payloadLength)
    {
        std::vector<std::uint8_t> payload(payloadLength, 0x5A);
        std::vector<std::uint8_t> frame(8 + payloadLength);
        Network::WriteFrame(frame.data(), tag, payload.data(), payloadLength);
        return frame;
    }

    // Chunks of the given sizes over the stream.
    std::vector<std::uint8_t> Chunked(const std::vector<std::uint8_t>& stream, std::uint8_t chunkSize)
    {
        std::vector<std::uint8_t> input;
        for (std::size_t at = 0; at < stream.size(); at += chunkSize)
        {
            const std::size_t size = std::min<std::size_t>(chunkSize, stream.size() - at);
            input.push_back(static_cast<std::uint8_t>(size));
            input.insert(input.end(), stream.begin() + at, stream.begin() + at + size);
        }
        return input;
    }

    void WriteSeeds(const std::string& corpus)
    {
        std::vector<std::uint8_t> stream;
        for (std::uint32_t length : {0u, 3u, 40u, 200u})
        {
            const std::vector<std::uint8_t> frame = Frame(static_cast<std::int32_t>(length), length);
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        FuzzSupport::WriteSeed(corpus, "frames_whole", Chunked(stream, 255));
        FuzzSupport::WriteSeed(corpus, "frames_bytewise", Chunked(stream, 1));
        FuzzSupport::WriteSeed(corpus, "frames_cut", Chunked(stream, 7));
        // One frame past the reassembly's read chunk, between two small ones.
        std::vector<std::uint8_t> large = Frame(1, 3);
        const std::vector<std::uint8_t> big = Frame(2, 270000);
        large.insert(large.end(), big.begin(), big.end());
        large.insert(large.end(), stream.begin(), stream.end());
        FuzzSupport::WriteSeed(corpus, "frame_large", Chunked(large, 255));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Network::StreamReassembly reassembly;
    std::vector<std::uint8_t*> packets;
    std::size_t at = 0;
    while (at < size)
    {
        const std::size_t chunk = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        const auto status = reassembly.Feed(data + at, chunk, kMaximumFrameSize, packets);
        at += chunk;
        for (std::uint8_t* packet : packets)
        {
            const std::uint32_t length = Network::GetPacketLength(packet);
            if (length < 8 || length > kMaximumFrameSize)
                std::abort();
            Network::FreePacket(packet);
        }
        packets.clear();
        if (status != Network::StreamReassembly::Status::Open)
            break;
    }
    return 0;
}
