#pragma once
// The game object that shows a string in a bitmap font: scores, captions and
// menu labels.
//
// Stream layout (after the game object's):
//   text            string
//   font name       string: the font path after its last separator
//                   ("DefaultFont" for the default font); read back from
//                   Resources/Fonts/<name>/<name>, and only a plain file name
//                   is accepted (any other gives the default font)
//   HUD-object flag u8
// Network state: the text; a sync adds the HUD-object flag.

#include <string>
#include <vector>

#include "Engine_Text.h"
#include "Quarrow_GameObject.h"

namespace Quarrow {

// The decimal text of n ("-42" for -42).
std::string IntToString(int32_t n);

class Text : public GameObject {
    CORE_DECLARE_CLASS(Text)
public:
    static constexpr const char* kScriptName = "Text";
    static const std::vector<ScriptMethodEntry> scriptMethods;

    // An empty font path gives the default font.
    Text(const std::string& text = std::string(), const std::string& fontPath = std::string());
    Text(const Text& source);

    void PushToScript(lua_State* state) override;
    Text* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void NetworkSave(Core::File& file) override;
    void NetworkLoad(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    void ApplyModulationColor(float dt) override;

    void SetText(const std::string& text);
    std::string GetText() const;
    Engine::Text* GetRenderText() const { return renderText; }

private:
    void SetFont(const std::string& path);

    int ScriptSetText(lua_State* state);
    int ScriptGetText(lua_State* state);
    int ScriptSetHUDObject(lua_State* state);
    int ScriptIsHUDObject(lua_State* state);

    Core::SmartPointer<Engine::Text> renderText;
};

}  // namespace Quarrow
