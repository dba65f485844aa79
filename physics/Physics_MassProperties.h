#pragma once
// Mass, inertia and centre of mass of a rigid body, with both inverses
// derived (0 for a zero mass or inertia: an immovable body).
//
// Stream form (little-endian float32): mass, inverse mass, inertia, inverse
// inertia, centre of mass x, centre of mass y.
//
// Scripts see the value through the metatable "MassProperties" as a userdata
// holding its address. PushToScript hands out the value itself; PushScriptCopy
// makes a copy that lives inside the userdata and goes with it.

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Physics2D {

class MassProperties : public Core::Base {
public:
    static constexpr const char* kScriptName = "MassProperties";
    // "SetMass", "GetMass", "GetInverseMass", "SetInertia", "GetInertia",
    // "GetInverseInertia", "SetCenterOfMass", "GetCenterOfMass".
    static const ScriptMethodEntry scriptMethods[];

    float mass = 0.0f;
    float inverseMass = 0.0f;
    float inertia = 0.0f;
    float inverseInertia = 0.0f;
    Math::Point2D centerOfMass;

    MassProperties() = default;
    MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass);
    // Copies mass, inertia and centre and derives the inverses again.
    MassProperties(const MassProperties& other);
    // Copies every value as it stands, inverses included.
    MassProperties& operator=(const MassProperties& other) = default;
    virtual ~MassProperties() = default;

    void SetMass(float value);
    void SetInertia(float value);
    float GetMass() const { return mass; }
    float GetInverseMass() const { return inverseMass; }
    float GetInertia() const { return inertia; }
    float GetInverseInertia() const { return inverseInertia; }
    void SetCenterOfMass(const Math::Point2D& point) { centerOfMass = point; }
    const Math::Point2D& GetCenterOfMass() const { return centerOfMass; }

    void PushToScript(lua_State* state) override;
    static void PushScriptCopy(lua_State* state, const MassProperties& value);
    // The value a script holds at the index, or null for anything else.
    static MassProperties* FromScript(lua_State* state, int index);

    void Save(Core::File& file) const;
    // Leaves the value unchanged and returns false when the stream fails.
    bool Load(Core::File& file);
};

// 1 / value, or 0 for a zero value.
inline float InverseOrZero(float value) { return value == 0.0f ? 0.0f : 1.0f / value; }

}  // namespace Physics2D
