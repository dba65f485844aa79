/*
 * Turns session messages into bytes and back. A reader moves a cursor through a buffer it does not
 * own and checks the bytes left before taking anything, while a writer appends to the caller's
 * vector. Nothing on the wire names a field, so Write and Read of a record must keep the same
 * order. The records' Read functions fill a local copy and assign it only once everything has
 * parsed, so a failed read leaves the target unchanged.
 */
#include "Quarrow_NetMessages.h"

#include <arpa/inet.h>

#include <cstring>

namespace Quarrow {

namespace {

// Wire value, sent as bytes 2 and 0 whatever number the platform gives AF_INET.
constexpr uint16_t kFamilyIPv4 = 2;

}  // namespace

// ---- Reading -------------------------------------------------------------------------

bool PayloadReader::ReadU8(uint8_t& value) {
    if (GetBytesLeft() < 1)
        return false;
    value = data[offset++];
    return true;
}

bool PayloadReader::ReadU32(uint32_t& value) {
    if (GetBytesLeft() < 4)
        return false;
    const uint8_t* in = data + offset;
    // Shifts make the result independent of host byte order and alignment: bytes 10 01 00 00 (hex)
    // give 0x110, or 272.
    value = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
            static_cast<uint32_t>(in[3]) << 24;
    offset += 4;
    return true;
}

bool PayloadReader::ReadI32(int32_t& value) {
    uint32_t bits = 0;
    if (!ReadU32(bits))
        return false;
    // The bit pattern is kept, so FF FF FF FF reads as -1, the session-full reply.
    value = static_cast<int32_t>(bits);
    return true;
}

bool PayloadReader::ReadString(std::string& text) {
    const uint32_t left = GetBytesLeft();
    if (left == 0)
        return false;
    // The search is bounded by the bytes left, so a missing NUL fails here instead of running past
    // the payload.
    const void* end = std::memchr(data + offset, 0, left);
    if (!end)
        return false;
    const uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - (data + offset));
    text.assign(reinterpret_cast<const char*>(data + offset), length);
    // Steps over the NUL too: "ab" moves the cursor by 3, an empty string by 1.
    offset += length + 1;
    return true;
}

bool PayloadReader::ReadAddress(Network::NetAddress& address) {
    if (GetBytesLeft() < kAddressSize)
        return false;
    const uint8_t* in = data + offset;
    Network::NetAddress read;
    uint16_t port = 0;
    uint32_t ipv4 = 0;
    // No byte swap, because sin_port also holds network order.
    std::memcpy(&port, in + 2, 2);
    std::memcpy(&ipv4, in + 4, 4);
    read.GetSockAddr().sin_family = AF_INET;
    read.GetSockAddr().sin_port = port;
    read.SetIPv4(ipv4);
    read.UpdateText();
    address = read;
    offset += kAddressSize;
    return true;
}

bool PayloadReader::Skip(uint32_t count) {
    // Comparing with the bytes left, not adding to the offset first, keeps a huge count from
    // wrapping around.
    if (GetBytesLeft() < count)
        return false;
    offset += count;
    return true;
}

// ---- Writing -------------------------------------------------------------------------

void PayloadWriter::WriteU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    out.insert(out.end(), bytes, bytes + 4);
}

void PayloadWriter::WriteString(const std::string& text) {
    // The extra byte is the terminator c_str() guarantees. A NUL inside the text would end it
    // early for ReadString.
    out.insert(out.end(), text.c_str(), text.c_str() + text.size() + 1);
}

void PayloadWriter::WriteAddress(const Network::NetAddress& address) {
    // Zeroing the array supplies the eight trailing zeros.
    uint8_t bytes[kAddressSize] = {};
    bytes[0] = static_cast<uint8_t>(kFamilyIPv4);
    bytes[1] = static_cast<uint8_t>(kFamilyIPv4 >> 8);
    const uint16_t port = address.GetSockAddr().sin_port;
    const uint32_t ipv4 = address.GetIPv4();
    std::memcpy(bytes + 2, &port, 2);
    std::memcpy(bytes + 4, &ipv4, 4);
    out.insert(out.end(), bytes, bytes + kAddressSize);
}

void PayloadWriter::WriteBytes(const void* bytes, uint32_t count) {
    if (count > 0)
        out.insert(out.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
}

// ---- Records -------------------------------------------------------------------------

void PlayerRecord::Write(PayloadWriter& writer) const {
    writer.WriteU32(id);
    writer.WriteU8(isHost);
    writer.WriteAddress(address);
    writer.WriteString(name);
}

bool PlayerRecord::Read(PayloadReader& reader) {
    // 22 is 4 for the id, 1 for the flag, 16 for the address and 1 for the NUL of an empty name.
    if (reader.GetBytesLeft() < kPlayerRecordFixedSize)
        return false;
    PlayerRecord read;
    // Parsing on a copy leaves the caller's cursor at the record's start if a later field fails.
    PayloadReader ahead = reader;
    if (!ahead.ReadU32(read.id) || !ahead.ReadU8(read.isHost) || !ahead.ReadAddress(read.address) ||
        !ahead.ReadString(read.name))
        return false;
    reader = ahead;
    *this = read;
    return true;
}

void Announcement::Write(std::vector<uint8_t>& out) const {
    PayloadWriter writer(out);
    writer.WriteAddress(address);
    writer.WriteU32(maximumPlayers);
    writer.WriteU32(currentPlayers);
    writer.WriteU8(passwordProtected);
    // The length counts the NUL, so "Duel" is sent as 5.
    writer.WriteU32(static_cast<uint32_t>(sessionName.size() + 1));
    writer.WriteString(sessionName);
    writer.WriteString(networkID);
}

bool Announcement::Read(const uint8_t* payload, uint32_t size) {
    PayloadReader reader(payload, size);
    Announcement read;
    uint32_t nameLength = 0;
    if (!reader.ReadAddress(read.address) || !reader.ReadU32(read.maximumPlayers) ||
        !reader.ReadU32(read.currentPlayers) || !reader.ReadU8(read.passwordProtected) ||
        !reader.ReadU32(nameLength))
        return false;
    // The name field must end with its NUL, and the network ID must follow.
    if (nameLength == 0 || nameLength >= reader.GetBytesLeft())
        return false;
    // The check above keeps this index in range and leaves at least one byte for the network ID.
    if (reader.GetCurrent()[nameLength - 1] != 0)
        return false;
    // Stops at the first NUL, which may come before the declared length; the skip below still uses
    // that length to reach the network ID.
    read.sessionName.assign(reinterpret_cast<const char*>(reader.GetCurrent()));
    reader.Skip(nameLength);
    if (!reader.ReadString(read.networkID))
        return false;
    *this = read;
    return true;
}

void JoinRequest::Write(std::vector<uint8_t>& out) const {
    PayloadWriter writer(out);
    writer.WriteString(password);
    player.Write(writer);
}

bool JoinRequest::Read(const uint8_t* payload, uint32_t size) {
    PayloadReader reader(payload, size);
    JoinRequest read;
    if (!reader.ReadString(read.password) || !read.player.Read(reader))
        return false;
    *this = read;
    return true;
}

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    // Every byte of the longer string is looked at whatever the contents.
    const size_t length = a.size() > b.size() ? a.size() : b.size();
    // Starting at 1 for unequal sizes matters because the shorter string is padded with zeros: "a"
    // and "a" plus a NUL would otherwise match.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences accumulate without an early exit, so the position of a mismatch does not
        // change the number of rounds.
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

}  // namespace Quarrow
