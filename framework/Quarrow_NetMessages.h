#pragma once
// The application messages of a network game and their wire forms. Every
// message is one socket-engine frame whose tag is the message type; the
// payloads below are little-endian, and a "string" is its characters and a
// NUL.
//
//   0  announcement   address (16); u32 maximum players; u32 current players;
//                     u8 password protected; u32 session name length + 1;
//                     session name string; network ID string
//   1  join request   password string; player record (id 0)
//   2  join reply     i32 new player id, or -1 full, -2 wrong password,
//                     -3 id taken, -4 refused by the application
//   3  player joined  player record          4  player left  player record
//   5  create group   u32 owner id; u32 group id; name string; u32 member ids
//                     to the end
//   6  destroy group  u32 owner id; u32 group id
//   7  object added   object stream          8  object removed  u32 owner id;
//                                                               u32 object id
//   9  object update  object stream
//  10  text           u32 sender id; u32 group id; text string
//  11  data           u32 sender id; u32 group id; u32 user value; u32 size;
//                     the bytes
//  12  level name     string                13  world snapshot  object stream
//  14  keyboard       u32 player id; 12-byte key records
//  15  mouse          u32 player id; 28-byte mouse state
//  16  level ready    u32 player id
//  17  ping           u32 host's player id  18  pong  u32 client's player id
//
// Address (16 bytes): u16 family 2 little-endian; u16 port and 4 address
// bytes in network order; 8 zeros.
// Player record (22 + name length): u32 id; u8 is host; address; name string.

#include <cstdint>
#include <string>
#include <vector>

#include "Network_Address.h"

namespace Quarrow {

enum NetMessageType : uint32_t {
    kMessageAnnouncement = 0,
    kMessageJoinRequest = 1,
    kMessageJoinReply = 2,
    kMessagePlayerJoined = 3,
    kMessagePlayerLeft = 4,
    kMessageCreateGroup = 5,
    kMessageDestroyGroup = 6,
    kMessageObjectAdded = 7,
    kMessageObjectRemoved = 8,
    kMessageObjectUpdate = 9,
    kMessageText = 10,
    kMessageData = 11,
    kMessageLevelName = 12,
    kMessageWorldSnapshot = 13,
    kMessageKeyboard = 14,
    kMessageMouse = 15,
    kMessageLevelReady = 16,
    kMessagePing = 17,
    kMessagePong = 18,
};

// Answers of a join request besides the new id.
enum JoinReply : int32_t {
    kJoinSessionFull = -1,
    kJoinWrongPassword = -2,
    kJoinIdTaken = -3,
    kJoinRefused = -4,
};

// The session's socket keys.
constexpr int32_t kListenerKey = 1;
constexpr int32_t kServerKey = 2;
constexpr int32_t kClientStreamKey = 3;
constexpr int32_t kHostDatagramKey = 4;
constexpr int32_t kClientDatagramKey = 5;

constexpr uint32_t kAddressSize = 16;
constexpr uint32_t kPlayerRecordFixedSize = 22;
// Bytes of an announcement before its session name.
constexpr uint32_t kAnnouncementNameOffset = 29;

// Reads numbers and strings strictly inside a payload; a read that would
// pass its end fails and leaves everything as it was.
class PayloadReader {
public:
    PayloadReader(const uint8_t* data, uint32_t size) : data(data), size(data ? size : 0) {}

    bool ReadU8(uint8_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    // Characters up to a NUL inside the payload; the NUL is taken too.
    bool ReadString(std::string& text);
    bool ReadAddress(Network::NetAddress& address);
    bool Skip(uint32_t count);

    uint32_t GetOffset() const { return offset; }
    uint32_t GetBytesLeft() const { return size - offset; }
    const uint8_t* GetCurrent() const { return data ? data + offset : nullptr; }

private:
    const uint8_t* data;
    uint32_t size;
    uint32_t offset = 0;
};

// Appends numbers and strings to a byte vector.
class PayloadWriter {
public:
    explicit PayloadWriter(std::vector<uint8_t>& out) : out(out) {}

    void WriteU8(uint8_t value) { out.push_back(value); }
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    // The characters and a NUL.
    void WriteString(const std::string& text);
    void WriteAddress(const Network::NetAddress& address);
    void WriteBytes(const void* bytes, uint32_t count);

private:
    std::vector<uint8_t>& out;
};

// One player on the wire.
struct PlayerRecord {
    uint32_t id = 0;
    uint8_t isHost = 0;
    Network::NetAddress address;
    std::string name;

    void Write(PayloadWriter& writer) const;
    // Needs the 22 fixed bytes and the name's NUL inside the payload.
    bool Read(PayloadReader& reader);
};

// One session announcement.
struct Announcement {
    Network::NetAddress address;
    uint32_t maximumPlayers = 0;
    uint32_t currentPlayers = 0;
    uint8_t passwordProtected = 0;
    std::string sessionName;
    std::string networkID;

    void Write(std::vector<uint8_t>& out) const;
    // Needs 29 + name length within the payload, the name closed by its NUL
    // and the network ID's NUL inside the payload.
    bool Read(const uint8_t* payload, uint32_t size);
};

// The payload of a join request.
struct JoinRequest {
    std::string password;
    PlayerRecord player;

    void Write(std::vector<uint8_t>& out) const;
    bool Read(const uint8_t* payload, uint32_t size);
};

// Equal strings in a time that depends on their lengths only.
bool ConstantTimeEquals(const std::string& a, const std::string& b);

}  // namespace Quarrow
