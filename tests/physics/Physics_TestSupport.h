#pragma once
// Helpers shared by the physics tests: bodies of given mass properties,
// streams round trips, and an interpreter with the physics script classes
// and the table builders a game's scripts define.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Core_File.h"
#include "LuaTestState.h"
#include "Physics_Engine.h"
#include "Physics_ScriptSupport.h"

namespace PhysicsTest {

using Core::SmartPointer;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// The class-wide settings every test starts from.
struct SettingsGuard {
    SettingsGuard() { Restore(); }
    ~SettingsGuard() { Restore(); }
    static void Restore() {
        PhysicsEngine::simulationStep = 0.0f;
        PhysicsEngine::simulationInverseStep = 0.0f;
        PhysicsEngine::maximumSimulationStep = 0.02f;
        PhysicsEngine::scale = 1.0f;
        PhysicsEngine::epsilon = 1e-10f;
        RigidBody::maxAngularSpeed = 6.2831855f;
        Physics2D::ConstraintSolver::positionModeMirror = false;
    }
};

inline SmartPointer<RigidBody> MakeBody(float mass, float inertia, Math::Point2D centre = Math::Point2D(),
                                        int32_t solverType = RigidBody::kEuler) {
    return SmartPointer<RigidBody>(
        new RigidBody(MassProperties(mass, inertia, centre), solverType, nullptr, nullptr, nullptr));
}

inline std::vector<uint8_t> Bytes(const Core::MemoryFile& file) {
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

inline std::vector<uint8_t> SavedObject(const Core::Object* object) {
    Core::MemoryFile file;
    file.WriteObject(object);
    return Bytes(file);
}

// Reads one object back; the stream's failure is reported through failed.
template <class T>
SmartPointer<T> LoadObject(const std::vector<uint8_t>& bytes, bool* failed = nullptr) {
    Core::MemoryFile file(bytes.data(), bytes.size());
    SmartPointer<T> object;
    file >> object;
    if (failed)
        *failed = file.HasFailed();
    return object;
}

inline void WriteUint32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t ReadUint32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

// Length of an object record's header: presence byte, class name, identifier.
inline size_t ObjectHeaderSize(const char* className) { return 1 + 4 + std::strlen(className) + 4; }

constexpr const char* kScriptGlobals = R"(
    function CreatePoint() return { className = "Point2D" } end
    function CreateVector() return { className = "Vector2D" } end
    function CreateMatrix() return { className = "Matrix" } end
)";

struct ScriptState : LuaTestState {
    ScriptState() {
        Physics2D::RegisterScriptClasses(state);
        Run(kScriptGlobals);
    }
};

}  // namespace PhysicsTest
