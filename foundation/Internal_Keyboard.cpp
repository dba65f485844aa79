/*
 * Turns the system's raw key states into one record per virtual key and answers queries by engine
 * key code through a fixed code table. On a local keyboard, Update samples the states, refreshes
 * the records and rebuilds the change lists, unless the release latch holds the frame back. A
 * remote keyboard is not sampled: SetState or ApplyChanges writes its records, and the same
 * queries then read them. The script functions wrap those queries. The local instance pointer and
 * GetState's buffer are shared by the whole process.
 */
#include "Internal_Keyboard.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "PAL_SystemInput.h"

namespace Input {
namespace {

// Engine key codes map run by run onto consecutive virtual keys.
struct KeyRun {
    int32_t firstCode;
    int32_t lastCode;
    uint8_t firstVirtualKey;
};

// The runs cover codes 0 to 195 without a gap; a gap would leave its codes on virtual key 0. Codes
// 16 and 17 share virtual key 0x15. Code 78 lies 25 past the start of its run and so selects 0x41
// + 25 = 0x5A.
constexpr KeyRun kKeyRuns[] = {
    {0, 5, 0x01},     {6, 7, 0x08},     {8, 9, 0x0C},       {10, 15, 0x10},     {16, 16, 0x15},
    {17, 17, 0x15},   {18, 20, 0x17},   {21, 21, 0x19},     {22, 52, 0x1B},     {53, 81, 0x41},
    {82, 122, 0x5F},  {123, 125, 0x90}, {126, 130, 0x92},   {131, 154, 0xA0},   {155, 161, 0xBA},
    {162, 166, 0xDB}, {167, 173, 0xE1}, {174, 195, 0xE9},
};

struct KeyTable {
    uint8_t virtualKeys[kKeyCount] = {};

    KeyTable() {
        for (const KeyRun& run : kKeyRuns) {
            for (int32_t code = run.firstCode; code <= run.lastCode; ++code)
                virtualKeys[code] = static_cast<uint8_t>(run.firstVirtualKey + (code - run.firstCode));
        }
    }
};

// Queries that search for a key skip the mouse buttons and Cancel.
constexpr int32_t kFirstSearchedCode = 6;
// Counted in virtual keys, unlike the engine code above. AnyKey can therefore answer true for
// virtual key 7, which no engine code selects, while GetPressed finds nothing.
constexpr int32_t kFirstCountedVirtualKey = 6;
// The sampled virtual keys are 0 to 254.
constexpr int32_t kSampledVirtualKeys = 255;
constexpr int32_t kReleaseLatchFrameLimit = 120;

// Characters of the punctuation keys (codes 155 to 165): shifted, then plain.
constexpr char kPunctuation[][2] = {
    {':', ';'}, {'+', '='}, {'<', ','}, {'_', '-'}, {'>', '.'}, {'?', '/'},
    {'~', '`'}, {'{', '['}, {'|', '\\'}, {'}', ']'}, {'"', '\''},
};
constexpr int32_t kFirstPunctuationCode = 155;
// Indexed by the digit, so the character for 0 comes first: code 44 is digit 1 and gives '!' with
// shift.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Does not own the keyboard: Create sets it and the destructor clears it, so it does not keep the
// object alive.
Keyboard* g_localKeyboard = nullptr;

// GetState's buffer, shared by all keyboards.
uint8_t g_stateBuffer[256 * Keyboard::kStateRecordSize] = {};

// The query is a template argument, so each instance is a plain function that fits the method
// table. Without an argument the script gets no result; a value that is not a number reads as 0
// and queries code 0.
template <bool (KeyboardImp::*Query)(int32_t) const>
int ScriptKeyQuery(KeyboardImp* keyboard, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    lua_pushboolean(state, (keyboard->*Query)(static_cast<int32_t>(lua_tointeger(state, 1))));
    return 1;
}

int ScriptAnyKey(KeyboardImp* keyboard, lua_State* state) {
    lua_pushboolean(state, keyboard->AnyKey());
    return 1;
}

// A search without a hit returns no value to the script rather than a code, because 0 is itself a
// valid key code.
template <bool (KeyboardImp::*Search)(int32_t&) const>
int ScriptKeySearch(KeyboardImp* keyboard, lua_State* state) {
    int32_t key = 0;
    if (!(keyboard->*Search)(key))
        return 0;
    lua_pushinteger(state, key);
    return 1;
}

int ScriptGetKeyAsChar(KeyboardImp* keyboard, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    const char character = keyboard->GetKeyAsChar(static_cast<int32_t>(lua_tointeger(state, 1)));
    // The script receives a number, not a string. The cast keeps it from turning negative where
    // char is signed.
    lua_pushinteger(state, static_cast<unsigned char>(character));
    return 1;
}

}  // namespace

uint8_t VirtualKeyFromKeyCode(int32_t key) {
    // Built on the first call and constant from then on.
    static const KeyTable table;
    if (key < 0 || key >= kKeyCount)
        return 0;
    return table.virtualKeys[key];
}

const ScriptMethodEntry KeyboardImp::scriptMethods[] = {
    {"KeyboardImp", nullptr},
    {"IsPressed", &ScriptFunction<KeyboardImp, &ScriptKeyQuery<&KeyboardImp::IsPressed>>},
    {"IsTriggered", &ScriptFunction<KeyboardImp, &ScriptKeyQuery<&KeyboardImp::IsTriggered>>},
    {"IsDown", &ScriptFunction<KeyboardImp, &ScriptKeyQuery<&KeyboardImp::IsDown>>},
    {"IsUp", &ScriptFunction<KeyboardImp, &ScriptKeyQuery<&KeyboardImp::IsUp>>},
    {"AnyKey", &ScriptFunction<KeyboardImp, &ScriptAnyKey>},
    {"GetPressed", &ScriptFunction<KeyboardImp, &ScriptKeySearch<&KeyboardImp::GetPressed>>},
    {"GetTriggered", &ScriptFunction<KeyboardImp, &ScriptKeySearch<&KeyboardImp::GetTriggered>>},
    {"GetKeyAsChar", &ScriptFunction<KeyboardImp, &ScriptGetKeyAsChar>},
    {nullptr, nullptr},
};

Keyboard* Keyboard::GetInstance() { return g_localKeyboard; }

// Only this factory registers the instance; a second call makes the newer keyboard the one
// GetInstance answers.
Core::SmartPointer<Keyboard> KeyboardImp::Create() {
    Core::SmartPointer<Keyboard> keyboard = new ("Internal_Keyboard", __LINE__) KeyboardImp(kLocalDevice);
    g_localKeyboard = keyboard.Get();
    return keyboard;
}

Core::SmartPointer<Keyboard> KeyboardImp::CreateRemote() {
    return new ("Internal_Keyboard", __LINE__) KeyboardImp(kRemoteDevice);
}

KeyboardImp::KeyboardImp(DeviceMode deviceMode) : mode(deviceMode) {}

KeyboardImp::~KeyboardImp() {
    if (g_localKeyboard == this)
        g_localKeyboard = nullptr;
}

void KeyboardImp::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, "KeyboardImp"); }

// Counts one frame per call, so Update must call it once per frame. With a key held throughout,
// calls 1 to 120 answer true; call 121 drops the latch, and that same frame is sampled.
bool KeyboardImp::IsHeldByReleaseLatch(const uint8_t* states) {
    ++releaseLatchFrames;
    if (releaseLatchFrames <= kReleaseLatchFrameLimit &&
        std::any_of(states, states + kSampledVirtualKeys, [](uint8_t state) { return state != 0; }))
        return true;
    releaseLatch = 0;
    releaseLatchFrames = 0;
    return false;
}

void KeyboardImp::Update() {
    if (mode != kLocalDevice)
        return;
    PAL::KeyStates states;
    PAL::GetSystemInput().ReadKeyStates(states);
    // After a reset nothing counts until every key is up, or for 120 frames
    // at most.
    if (releaseLatch && IsHeldByReleaseLatch(states.data()))
        return;
    // ApplyChanges clears every key before it reads a list, so held keys must be listed in each
    // frame, not just those that changed. A key that went up is listed once more to carry its
    // released byte.
    changedCodes.clear();
    changedRecords.clear();
    for (int32_t virtualKey = 0; virtualKey < kSampledVirtualKeys; ++virtualKey) {
        const bool held = states[virtualKey] != 0;
        const bool wentUp = SampleRecord(keys[virtualKey], held);
        if (held || wentUp) {
            changedCodes.push_back(static_cast<uint8_t>(virtualKey));
            changedRecords.push_back(keys[virtualKey]);
        }
    }
}

bool KeyboardImp::ReadKey(int32_t key, StateByte byte) const {
    // The range is tested here because VirtualKeyFromKeyCode answers 0 for a bad code, and slot 0
    // is a real record that a remote peer can fill.
    if (key < 0 || key >= kKeyCount)
        return false;
    return keys[VirtualKeyFromKeyCode(key)][byte] != 0;
}

bool KeyboardImp::AnyKey() const {
    for (int32_t virtualKey = kFirstCountedVirtualKey; virtualKey < kVirtualKeyCount; ++virtualKey) {
        if (keys[virtualKey][kHeld])
            return true;
    }
    return false;
}

// Searches in engine code order, not virtual-key order: with codes 53 and 32 both held, it answers
// 32. Without a hit, key keeps the caller's value.
bool KeyboardImp::FindFirstKey(StateByte byte, int32_t& key) const {
    for (int32_t code = kFirstSearchedCode; code < kKeyCount; ++code) {
        if (keys[VirtualKeyFromKeyCode(code)][byte]) {
            key = code;
            return true;
        }
    }
    return false;
}

// Tells what the key would type and does not ask whether it is held. Shift comes from this
// keyboard's records, the two lock states from the system at the time of the call. Shift and Caps
// Lock cancel out for letters: code 53 gives 'A' with one of them and 'a' with both or neither.
char KeyboardImp::GetKeyAsChar(int32_t key) const {
    PAL::SystemInput& system = PAL::GetSystemInput();
    const bool shift = IsPressed(kKeyLeftShift) || IsPressed(kKeyRightShift);
    // Caps Lock changes letters only; shift does not change the numeric pad.
    const bool capitals = shift != system.IsCapsLockOn();
    const bool numLock = system.IsNumLockOn();
    if (key >= kKey0 && key <= kKey9)
        return shift ? kShiftedDigits[key - kKey0] : static_cast<char>('0' + (key - kKey0));
    if (key >= kKeyA && key <= kKeyZ)
        return static_cast<char>((capitals ? 'A' : 'a') + (key - kKeyA));
    if (key >= kKeyNumPad0 && key <= kKeyNumPad9)
        return numLock ? static_cast<char>('0' + (key - kKeyNumPad0)) : 0;
    // Negative for codes below the punctuation run, hence the test on both ends. Code 156 gives
    // index 1: '=' plain, '+' with shift.
    const int32_t punctuation = key - kFirstPunctuationCode;
    if (punctuation >= 0 && punctuation < static_cast<int32_t>(std::size(kPunctuation)))
        return kPunctuation[punctuation][shift ? 0 : 1];
    switch (key) {
        case kKeyTab:
            return '\t';
        case kKeyReturn:
            return '\n';
        case kKeySpace:
            return ' ';
        case kKeyMultiply:
            return '*';
        case kKeyAdd:
            return '+';
        case kKeySubtract:
            return '-';
        case kKeyDecimal:
            return numLock ? '.' : 0;
        case kKeyDivide:
            return '/';
        default:
            return 0;
    }
}

// Also the first step of SetState on a remote keyboard, where the latch has no effect because
// Update returns before testing it.
void KeyboardImp::Reset() {
    for (StateRecord& record : keys)
        record.fill(0);
    releaseLatch = 1;
}

void KeyboardImp::ClearReleaseLatch() {
    releaseLatch = 0;
    releaseLatchFrames = 0;
}

void KeyboardImp::GetState(const uint8_t*& data, uint32_t& size) {
    data = nullptr;
    size = 0;
    if (mode != kLocalDevice)
        return;
    // Leaves the reserved bytes 5 to 7 of each entry at 0, since only the record and the code are
    // written below.
    std::memset(g_stateBuffer, 0, sizeof g_stateBuffer);
    uint32_t count = 0;
    for (int32_t virtualKey = 0; virtualKey < kVirtualKeyCount; ++virtualKey) {
        const StateRecord& record = keys[virtualKey];
        if (std::all_of(record.begin(), record.end(), [](uint8_t byte) { return byte == 0; }))
            continue;
        // Entries are packed without holes: two keys with state fill bytes 0 to 23 and give a size
        // of 24. The buffer has room for all 256 keys. The next GetState call on any local
        // keyboard overwrites it.
        uint8_t* entry = g_stateBuffer + count * kStateRecordSize;
        std::memcpy(entry, record.data(), record.size());
        StoreInt32(entry + 8, virtualKey);
        ++count;
    }
    if (count == 0)
        return;
    data = g_stateBuffer;
    size = count * kStateRecordSize;
}

void KeyboardImp::SetState(const uint8_t* data, uint32_t size) {
    if (mode != kRemoteDevice)
        return;
    // The data is a full picture, so keys it does not mention must end up clear. Null data
    // therefore just clears the keyboard.
    Reset();
    if (!data)
        return;
    // The subtraction cannot wrap, as offset advances only while a whole record is left. A size of
    // 30 reads the records at 0 and 12 and ignores the last 6 bytes.
    for (uint32_t offset = 0; size - offset >= kStateRecordSize; offset += kStateRecordSize) {
        const uint8_t* entry = data + offset;
        const int32_t virtualKey = LoadInt32(entry + 8);
        // The code comes from a peer or a file: only the 256 keys exist.
        if (virtualKey < 0 || virtualKey >= kVirtualKeyCount)
            continue;
        std::memcpy(keys[virtualKey].data(), entry, keys[virtualKey].size());
    }
}

bool KeyboardImp::GetChanges(std::vector<uint8_t>& codes, std::vector<StateRecord>& records) const {
    // On false the caller's vectors are left as they were.
    if (changedCodes.empty())
        return false;
    codes = changedCodes;
    records = changedRecords;
    return true;
}

// Codes here are virtual keys, not engine codes. Being single bytes, they cannot index past the
// 256 records; if a code appears twice, the later record stays.
void KeyboardImp::ApplyChanges(const std::vector<uint8_t>& codes, const std::vector<StateRecord>& records) {
    for (StateRecord& record : keys)
        record.fill(0);
    // Only the pairs both lists hold are read.
    const size_t count = std::min(codes.size(), records.size());
    for (size_t i = 0; i < count; ++i)
        keys[codes[i]] = records[i];
}

}  // namespace Input
