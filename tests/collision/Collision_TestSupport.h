#pragma once
// Helpers shared by the collision tests: an interpreter with the engine's
// script classes and the script globals the builders call, and byte views of
// streams.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Collision_Actor.h"
#include "Collision_ScriptSupport.h"
#include "Core_File.h"
#include "LuaTestState.h"
#include "Math_Script.h"

namespace CollisionTest {

// The globals a game's scripts define for the engine's table builders.
constexpr const char* kScriptGlobals = R"(
    function CreatePoint() return { className = "Point2D" } end
    function CreateVector() return { className = "Vector2D" } end
    function CreateArrayTable(t, a, b, c, d) t[1] = a; t[2] = b; t[3] = c; t[4] = d end
    function CreateArrayTableVar(t, ...) for i = 1, select("#", ...) do t[i] = select(i, ...) end end
)";

// The interpreter with the engine's script classes and the builders' globals.
struct ScriptState : LuaTestState {
    ScriptState() {
        Math::RegisterScriptClasses(state);
        Collision2D::RegisterScriptClasses(state);
        Run(kScriptGlobals);
    }
};

inline std::vector<uint8_t> Bytes(const Core::MemoryFile& file) {
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

inline std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> bytes;
    for (float value : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    return bytes;
}

// A stream holding the bytes, for reading them back.
inline Core::MemoryFile Reader(const std::vector<uint8_t>& bytes) { return Core::MemoryFile(bytes.data(), bytes.size()); }

// An actor deleted deeply with the test.
struct ActorHolder {
    ActorHolder() : actor(new Collision2D::CollisionActor()) {}
    ~ActorHolder() { Collision2D::DeleteCollisionActor(actor); }
    ActorHolder(const ActorHolder&) = delete;
    ActorHolder& operator=(const ActorHolder&) = delete;

    // Appends a new animation and returns it.
    Collision2D::CollisionAnimation* AddAnimation() {
        Collision2D::CollisionAnimation* animation = new Collision2D::CollisionAnimation();
        actor->AddCollisionAnimation(animation);
        return animation;
    }
    // Appends a frame with the rectangle (mirrors built) to the animation.
    static Collision2D::CollisionFrame* AddFrame(Collision2D::CollisionAnimation* animation,
                                                 const Collision2D::QwRect& rectangle) {
        Collision2D::CollisionFrame* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(rectangle, true);
        animation->AddCollisionFrame(frame);
        return frame;
    }

    Collision2D::CollisionActor* actor;
};

}  // namespace CollisionTest
