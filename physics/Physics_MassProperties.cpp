/*
 * Keeps a body's mass and inertia together with their reciprocals, so that integration can
 * multiply instead of divide. The setters and constructors derive each inverse from its value,
 * while Load takes the stored inverses as they are. Scripts reach a value by address, either the
 * original or a copy built inside a Lua userdata.
 */
#include "Physics_MassProperties.h"

#include <new>

#include "Core_File.h"

namespace Physics2D {

MassProperties::MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass)
    : mass(mass), inverseMass(InverseOrZero(mass)), inertia(inertia), inverseInertia(InverseOrZero(inertia)),
      centerOfMass(centerOfMass) {}

MassProperties::MassProperties(const MassProperties& other)
    : Core::Base(other), mass(other.mass), inverseMass(InverseOrZero(other.mass)), inertia(other.inertia),
      inverseInertia(InverseOrZero(other.inertia)), centerOfMass(other.centerOfMass) {}

void MassProperties::SetMass(float value) {
    mass = value;
    inverseMass = InverseOrZero(value);
}

void MassProperties::SetInertia(float value) {
    inertia = value;
    inverseInertia = InverseOrZero(value);
}

void MassProperties::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void MassProperties::PushScriptCopy(lua_State* state, const MassProperties& value) {
    // The block holds the address of the copy that follows it, so copies and
    // values handed out by PushToScript read the same way.
    constexpr size_t kOffset = alignof(MassProperties) > sizeof(void*) ? alignof(MassProperties) : sizeof(void*);
    // With 8-byte pointers and alignment the offset is 8: the pointer fills the first 8 bytes and
    // the object starts right after it.
    void* block = lua_newuserdata(state, kOffset + sizeof(MassProperties));
    MassProperties* copy = ::new (static_cast<char*>(block) + kOffset) MassProperties(value);
    // The copy constructor has just derived the inverses again; restoring the source's keeps any
    // that Load read and that differ from 1 / mass.
    copy->inverseMass = value.inverseMass;
    copy->inverseInertia = value.inverseInertia;
    *static_cast<Core::Base**>(block) = copy;
    lua_getfield(state, LUA_REGISTRYINDEX, kScriptName);
    lua_setmetatable(state, -2);
}

MassProperties* MassProperties::FromScript(lua_State* state, int index) {
    return Core::ToScriptObject<MassProperties>(state, index, kScriptName);
}

void MassProperties::Save(Core::File& file) const {
    file << mass << inverseMass << inertia << inverseInertia;
    Math::WritePoint2D(file, centerOfMass);
}

bool MassProperties::Load(Core::File& file) {
    // Everything is read into locals first, so a stream that fails halfway leaves no member
    // changed.
    float values[4];
    for (float& value : values)
        file >> value;
    Math::Point2D centre;
    if (!Math::ReadPoint2D(file, centre) || file.HasFailed())
        return false;
    mass = values[0];
    inverseMass = values[1];
    inertia = values[2];
    inverseInertia = values[3];
    centerOfMass = centre;
    return true;
}

}  // namespace Physics2D
