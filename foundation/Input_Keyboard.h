#pragma once
// The engine's per-frame view of the keyboard: for every key whether it is
// held, went down or went up this frame, queried by the engine's key codes
// (0 to 195), and the character a key types on a US layout. Each engine code
// selects one of the 256 virtual keys (Windows numbering) through a fixed table.
//
// Keyboard state record (12 bytes, little-endian), as replays and network
// peers carry it:
//   0   1  held
//   1   1  pressed
//   2   1  was down
//   3   1  down edge
//   4   1  released
//   5   3  reserved, 0
//   8   4  virtual-key code 0 to 255, int32

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Input_StateRecord.h"

namespace Input {

// Engine key codes of the keys the engine names; the rest follow the table's runs.
enum KeyCode : int32_t {
    kKeyLeftButton = 0,
    kKeyBackspace = 6,
    kKeyTab = 7,
    kKeyReturn = 9,
    kKeyShift = 10,
    kKeyControl = 11,
    kKeyAlt = 12,
    kKeyCapsLock = 14,
    kKeyEscape = 22,
    kKeySpace = 27,
    kKeyLeft = 32,
    kKeyUp = 33,
    kKeyRight = 34,
    kKeyDown = 35,
    kKey0 = 43,
    kKey9 = 52,
    kKeyA = 53,
    kKeyZ = 78,
    kKeyNumPad0 = 83,
    kKeyNumPad9 = 92,
    kKeyMultiply = 93,
    kKeyAdd = 94,
    kKeySubtract = 96,
    kKeyDecimal = 97,
    kKeyDivide = 98,
    kKeyF1 = 99,
    kKeyNumLock = 123,
    kKeyLeftShift = 131,
    kKeyRightShift = 132,
    kKeyCount = 196,
};

class Keyboard : public Core::Object {
public:
    static constexpr uint32_t kStateRecordSize = 12;

    // Samples the system; local keyboards only.
    virtual void Update() = 0;
    // Engine key codes outside 0 to 195 answer false.
    virtual bool IsPressed(int32_t key) const = 0;
    virtual bool IsTriggered(int32_t key) const = 0;
    virtual bool IsDown(int32_t key) const = 0;
    virtual bool IsUp(int32_t key) const = 0;
    // Any key held, mouse buttons not counted.
    virtual bool AnyKey() const = 0;
    // The smallest engine code from 6 up whose key is held (pressed this frame).
    virtual bool GetPressed(int32_t& key) const = 0;
    virtual bool GetTriggered(int32_t& key) const = 0;
    // The character the key types on a US layout, 0 when it types none.
    virtual char GetKeyAsChar(int32_t key) const = 0;
    // Clears every key; nothing is reported until every key is up or 120
    // frames have passed.
    virtual void Reset() = 0;
    virtual void ClearReleaseLatch() = 0;
    // Remote keyboards only: whole 12-byte records.
    virtual void SetState(const uint8_t* data, uint32_t size) = 0;
    // Local keyboards only: a record for every key with any state, in a
    // buffer shared by all keyboards (null and 0 when there is none).
    virtual void GetState(const uint8_t*& data, uint32_t& size) = 0;
    virtual bool GetChanges(std::vector<uint8_t>& codes, std::vector<StateRecord>& records) const = 0;
    virtual void ApplyChanges(const std::vector<uint8_t>& codes, const std::vector<StateRecord>& records) = 0;
    virtual void SetEscapeKey(int32_t key) = 0;
    virtual int32_t GetEscapeKey() const = 0;

    // The local keyboard, null when there is none.
    static Keyboard* GetInstance();
};

// The virtual key an engine key code selects; 0 for codes outside 0 to 195.
uint8_t VirtualKeyFromKeyCode(int32_t key);

}  // namespace Input
