// What peers and replays hand the input devices: mouse snapshots and change
// lists, keyboard state records and change lists, applied to remote devices
// and read back through every query.
//
// Input, in this order (counts are single bytes, sizes little-endian):
//   uint8  mouse snapshot size n, then n bytes
//   int32  previous x, previous y; uint8 moved; int32 x, y (change header)
//   uint8  button count, then the buttons; uint8 record count, then 5-byte records
//   uint16 keyboard state size n, then n bytes
//   uint8  code count, then the codes; uint8 record count, then 5-byte records
// A short input ends where its bytes do.
#include <algorithm>
#include <cstring>

#include "FuzzSupport.h"
#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "PAL_ScriptedSystemInput.h"

namespace {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    std::vector<uint8_t> Take(size_t count) {
        count = std::min(count, size - at);
        std::vector<uint8_t> bytes(data + at, data + at + count);
        at += count;
        return bytes;
    }
    uint32_t Unsigned(size_t width) {
        const std::vector<uint8_t> bytes = Take(width);
        uint32_t value = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            value |= uint32_t(bytes[i]) << (8 * i);
        return value;
    }
    std::vector<Input::StateRecord> Records() {
        std::vector<Input::StateRecord> records(Unsigned(1));
        for (Input::StateRecord& record : records) {
            const std::vector<uint8_t> bytes = Take(record.size());
            std::copy(bytes.begin(), bytes.end(), record.begin());
        }
        return records;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

class ByteWriter {
public:
    void Bytes(const uint8_t* data, size_t count) { bytes.insert(bytes.end(), data, data + count); }
    void Unsigned(uint32_t value, size_t width) {
        for (size_t i = 0; i < width; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void List(const std::vector<uint8_t>& items) {
        Unsigned(uint32_t(items.size()), 1);
        Bytes(items.data(), items.size());
    }
    void Records(const std::vector<Input::StateRecord>& records) {
        Unsigned(uint32_t(records.size()), 1);
        for (const Input::StateRecord& record : records)
            Bytes(record.data(), record.size());
    }

    std::vector<uint8_t> bytes;
};

// Local devices over scripted system input, sampled for two frames with a
// button and keys held, give what a peer would send.
void WriteSeeds(const std::string& corpus) {
    PAL::ScriptedSystemInput input;
    PAL::SetSystemInput(&input);
    input.SetClientRectangle({100, 50, 320, 240});
    input.SetCursorPosition(130, 90);
    Core::SmartPointer<Input::Mouse> mouse = Input::MouseImp::Create();
    Core::SmartPointer<Input::Keyboard> keyboard = Input::KeyboardImp::Create();
    mouse->SetWindow(reinterpret_cast<PAL::WindowHandle>(&input));
    keyboard->ClearReleaseLatch();
    mouse->Update();
    keyboard->Update();
    input.SetButtons(PAL::kMouseLeft | PAL::kMouseRight);
    input.SetKey('A', true);
    input.SetKey(0x26, true);
    input.SetCursorPosition(140, 95);
    mouse->Update();
    keyboard->Update();

    ByteWriter seed;
    const uint8_t* snapshot = nullptr;
    uint32_t snapshotSize = 0;
    mouse->GetState(snapshot, snapshotSize);
    seed.Unsigned(snapshotSize, 1);
    seed.Bytes(snapshot, snapshotSize);
    Input::MouseChangeHeader header;
    std::vector<uint8_t> buttons;
    std::vector<Input::StateRecord> buttonRecords;
    mouse->GetChanges(header, buttons, buttonRecords);
    for (int32_t value : {header.previousX, header.previousY})
        seed.Unsigned(uint32_t(value), 4);
    seed.Unsigned(header.moved, 1);
    for (int32_t value : {header.x, header.y})
        seed.Unsigned(uint32_t(value), 4);
    seed.List(buttons);
    seed.Records(buttonRecords);

    const uint8_t* state = nullptr;
    uint32_t stateSize = 0;
    keyboard->GetState(state, stateSize);
    seed.Unsigned(stateSize, 2);
    seed.Bytes(state, stateSize);
    std::vector<uint8_t> codes;
    std::vector<Input::StateRecord> keyRecords;
    keyboard->GetChanges(codes, keyRecords);
    seed.List(codes);
    seed.Records(keyRecords);
    FuzzSupport::WriteSeed(corpus, "two-frames", seed.bytes);
    PAL::SetSystemInput(nullptr);
}

void ReadMouse(Input::Mouse& mouse) {
    int32_t x = 0;
    int32_t y = 0;
    mouse.GetPositionXY(x, y);
    mouse.GetPosition();
    mouse.IsInWindow();
    mouse.IsMoved();
    mouse.IsCursorVisible();
    for (int32_t button = -1; button <= 3; ++button) {
        mouse.IsPressed(button);
        mouse.IsTriggered(button);
        mouse.IsDown(button);
        mouse.IsUp(button);
    }
}

void ReadKeyboard(Input::Keyboard& keyboard) {
    for (int32_t key = -1; key <= 200; ++key) {
        keyboard.IsPressed(key);
        keyboard.IsTriggered(key);
        keyboard.IsDown(key);
        keyboard.IsUp(key);
        keyboard.GetKeyAsChar(key);
    }
    int32_t key = 0;
    keyboard.GetPressed(key);
    keyboard.GetTriggered(key);
    keyboard.AnyKey();
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    Core::SmartPointer<Input::Mouse> mouse = Input::MouseImp::CreateRemote();
    const std::vector<uint8_t> snapshot = reader.Take(reader.Unsigned(1));
    mouse->SetState(snapshot.empty() ? nullptr : snapshot.data(), uint32_t(snapshot.size()));
    ReadMouse(*mouse);
    Input::MouseChangeHeader header;
    header.previousX = int32_t(reader.Unsigned(4));
    header.previousY = int32_t(reader.Unsigned(4));
    header.moved = uint8_t(reader.Unsigned(1));
    header.x = int32_t(reader.Unsigned(4));
    header.y = int32_t(reader.Unsigned(4));
    const std::vector<uint8_t> buttons = reader.Take(reader.Unsigned(1));
    const std::vector<Input::StateRecord> buttonRecords = reader.Records();
    mouse->ApplyChanges(header, buttons, buttonRecords);
    ReadMouse(*mouse);

    Core::SmartPointer<Input::Keyboard> keyboard = Input::KeyboardImp::CreateRemote();
    const std::vector<uint8_t> state = reader.Take(reader.Unsigned(2));
    keyboard->SetState(state.empty() ? nullptr : state.data(), uint32_t(state.size()));
    ReadKeyboard(*keyboard);
    const std::vector<uint8_t> codes = reader.Take(reader.Unsigned(1));
    const std::vector<Input::StateRecord> keyRecords = reader.Records();
    keyboard->ApplyChanges(codes, keyRecords);
    ReadKeyboard(*keyboard);
    return 0;
}
