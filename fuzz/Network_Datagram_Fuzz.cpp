// One received datagram taken as a frame.
#include "FuzzSupport.h"
#include "Network_Packet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    void WriteSeeds(const std::string& corpus)
    {
        const char payload[] = "announcement";
        for (std::uint32_t length : {0u, 5u, 12u})
        {
            // Eight header bytes come before the payload, so length 0 gives a bare 8-byte frame.
            // Length 12 takes the whole word without its terminating zero.
            std::vector<std::uint8_t> frame(8 + length);
            Network::WriteFrame(frame.data(), 0, payload, length);
            FuzzSupport::WriteSeed(corpus, "datagram_" + std::to_string(length), frame);
        }
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t* packet = Network::ParseDatagram(data, size);
    if (!packet)
        return 0;
    const std::uint32_t length = Network::GetPacketLength(packet);
    // The packet length includes the header, hence the minimum of 8. It is compared with size
    // before memcmp runs, which keeps the comparison inside the input.
    if (length < 8 || length > size || std::memcmp(packet, data, length) != 0)
        std::abort();
    Network::FreePacket(packet);
    return 0;
}
