#pragma once
// The level's music player. This build plays nothing.

#include "Core_Object.h"

namespace Quarrow {

class JukeBox : public Core::Object {
public:
    static constexpr const char* kScriptName = "JukeBox";

    void PushToScript(lua_State* state) override;

    virtual void Update(float dt);
    virtual void StopMusic();
};

}  // namespace Quarrow
