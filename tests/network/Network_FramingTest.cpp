#include <gtest/gtest.h>

#include "Network_Packet.h"
#include "Network_TestSupport.h"

namespace {

TEST(Framing, HeaderIsLittleEndian) {
    uint8_t bytes[8];
    Network::WriteFrame(bytes, 0x01020304, nullptr, 0);
    const uint8_t expected[8] = {4, 3, 2, 1, 8, 0, 0, 0};
    EXPECT_EQ(0, memcmp(bytes, expected, 8));
}

}  // namespace
