#pragma once
// The keyboard over the platform layer's system input. A local keyboard
// samples the 256 key states once per frame; a remote one shows the records
// and change lists a peer or a replay hands it.

#include "Core_Script.h"
#include "Input_Keyboard.h"

namespace Input {

class KeyboardImp : public Keyboard {
public:
    static Core::SmartPointer<Keyboard> Create();
    static Core::SmartPointer<Keyboard> CreateRemote();

    explicit KeyboardImp(DeviceMode mode);
    ~KeyboardImp() override;

    void PushToScript(lua_State* state) override;

    void Update() override;
    bool IsPressed(int32_t key) const override { return ReadKey(key, kHeld); }
    bool IsTriggered(int32_t key) const override { return ReadKey(key, kPressed); }
    bool IsDown(int32_t key) const override { return ReadKey(key, kDownEdge); }
    bool IsUp(int32_t key) const override { return ReadKey(key, kReleased); }
    bool AnyKey() const override;
    bool GetPressed(int32_t& key) const override { return FindFirstKey(kHeld, key); }
    bool GetTriggered(int32_t& key) const override { return FindFirstKey(kPressed, key); }
    char GetKeyAsChar(int32_t key) const override;
    void Reset() override;
    void ClearReleaseLatch() override;
    void SetState(const uint8_t* data, uint32_t size) override;
    void GetState(const uint8_t*& data, uint32_t& size) override;
    bool GetChanges(std::vector<uint8_t>& codes, std::vector<StateRecord>& records) const override;
    void ApplyChanges(const std::vector<uint8_t>& codes, const std::vector<StateRecord>& records) override;
    void SetEscapeKey(int32_t key) override { escapeKey = key; }
    int32_t GetEscapeKey() const override { return escapeKey; }

    // Method table "KeyboardImp".
    static const ScriptMethodEntry scriptMethods[];

private:
    static constexpr int32_t kVirtualKeyCount = 256;

    bool ReadKey(int32_t key, StateByte byte) const;
    bool FindFirstKey(StateByte byte, int32_t& key) const;
    // True when the latch still holds this frame back.
    bool IsHeldByReleaseLatch(const uint8_t* states);

    StateRecord keys[kVirtualKeyCount] = {};
    DeviceMode mode;
    std::vector<uint8_t> changedCodes;
    std::vector<StateRecord> changedRecords;
    int32_t escapeKey = kKeyEscape;
    int32_t releaseLatchFrames = 0;
    uint8_t releaseLatch = 1;
};

}  // namespace Input
