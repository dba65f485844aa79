#pragma once
// Forces that push or turn one rigid body for a limited or unlimited time,
// and the collection each body keeps of them.
//
// Stream form of a force (little-endian float32; a point is x then y):
//   point position, point vector, point local position, point lever,
//   float time, float time to live, point evaluated force, float evaluated torque
// followed by the kind's own fields:
//   ConstantForce  nothing (its mode is not stored: a loaded one has mode 0)
//   GravityForce   point direction, float value
//   DragForce      float linear coefficient, float angular coefficient
//
// Stream form of a collection:
//   uint32 n, then n uint32 free slot indices, top of the stack first
//   uint32 m, then m force objects (null for an empty slot)
// A loaded collection keeps only free indices that name empty slots of the
// m read, each once, in the stream's order: a damaged list must not send the
// next force outside the slots or over another one.
//
// A force's body is not counted: the body owns its collection, which owns
// the forces. A force leaving its collection forgets its body.

#include <cstdint>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Math_Vector2D.h"

namespace Physics2D {

class RigidBody;

class Force : public Core::Object {
public:
    static constexpr const char* kScriptName = "Force";
    // "Initialize", "Evaluate", "Update", "SetPosition", "GetPosition",
    // "GetVector", "GetBody", "GetTime", "SetTimeToLive", "GetTimeToLive",
    // "GetEvaluatedForce", "GetEvaluatedTorque".
    static const ScriptMethodEntry scriptMethods[];

    Force() = default;
    Force(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive);
    ~Force() override = default;

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override = 0;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Computes the evaluated force and torque of the current state.
    virtual void Evaluate() = 0;

    // Fixes the point of application in the body's frame (or keeps the world
    // position when there is no body).
    void SetBody(RigidBody* owner);
    RigidBody* GetBody() const { return body; }
    // Advances the time, follows the body and evaluates; false once the time
    // to live has run out.
    bool Update(float dt);

    void SetPosition(const Math::Point2D& point) { position = point; }
    const Math::Point2D& GetPosition() const { return position; }
    void SetVector(const Math::Vector2D& value) { vector = value; }
    const Math::Vector2D& GetVector() const { return vector; }
    const Math::Point2D& GetLocalPosition() const { return localPosition; }
    const Math::Vector2D& GetLever() const { return lever; }
    float GetTime() const { return time; }
    void SetTimeToLive(float seconds) { timeToLive = seconds; }
    float GetTimeToLive() const { return timeToLive; }
    const Math::Vector2D& GetEvaluatedForce() const { return evaluatedForce; }
    float GetEvaluatedTorque() const { return evaluatedTorque; }

protected:
    // A clone's start: the source's position, vector, time and time to live.
    void CopyMotionFrom(const Force& source);
    // Pushes with the metatable of the kind.
    void PushAs(lua_State* state, const char* scriptName);

    Math::Point2D position;
    Math::Vector2D vector;
    RigidBody* body = nullptr;
    Math::Point2D localPosition;
    Math::Vector2D lever;
    float time = 0.0f;
    float timeToLive = 0.0f;
    Math::Vector2D evaluatedForce;
    float evaluatedTorque = 0.0f;
};

class ConstantForce final : public Force {
    CORE_DECLARE_CLASS(ConstantForce)
public:
    static constexpr const char* kScriptName = "ConstantForce";
    enum Mode : int32_t { kForce = 0, kTorque = 1, kForceAtPoint = 2 };

    ConstantForce() = default;
    // Torque mode turns the body by vector.x.
    ConstantForce(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive, int32_t mode);

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Evaluate() override;

    void SetMode(int32_t value) { mode = value; }
    int32_t GetMode() const { return mode; }

private:
    int32_t mode = kForce;
};

class GravityForce final : public Force {
    CORE_DECLARE_CLASS(GravityForce)
public:
    static constexpr const char* kScriptName = "GravityForce";

    // Down at 9.8.
    GravityForce();
    GravityForce(const Math::Vector2D& direction, float value);

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Evaluate() override;

    const Math::Vector2D& GetDirection() const { return direction; }
    float GetValue() const { return value; }

private:
    Math::Vector2D direction;
    float value = 0.0f;
};

class DragForce final : public Force {
    CORE_DECLARE_CLASS(DragForce)
public:
    static constexpr const char* kScriptName = "DragForce";

    DragForce() = default;
    DragForce(float linearCoefficient, float angularCoefficient);

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Evaluate() override;

    float GetLinearCoefficient() const { return linearCoefficient; }
    float GetAngularCoefficient() const { return angularCoefficient; }

private:
    float linearCoefficient = 0.0f;
    float angularCoefficient = 0.0f;
};

// The forces of one body. A force's index is its slot; emptied slots are
// reused, the most recently emptied first.
class Forces : public Core::Base {
public:
    static constexpr const char* kScriptName = "Forces";
    // "SetBody", "GetBody", "AddForce", "RemoveForce", "RemoveAllForces",
    // "UpdateForces".
    static const ScriptMethodEntry scriptMethods[];
    // No force at this index.
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

    explicit Forces(RigidBody* owner = nullptr) : body(owner) {}
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;
    virtual ~Forces();

    void PushToScript(lua_State* state) override;

    void SetBody(RigidBody* owner) { body = owner; }
    RigidBody* GetBody() const { return body; }

    // The index of the stored force; kNoIndex for a null force.
    uint32_t AddForce(Force* force);
    bool RemoveForce(uint32_t index);
    bool RemoveAllForces();
    // Updates every force over the step, adds its force and torque and
    // retires the expired ones (they still count in the step they expire).
    void Evaluate(float dt, Math::Vector2D& force, float& torque);

    const std::vector<Core::SmartPointer<Force>>& GetSlots() const { return slots; }
    // The free indices, the top of the stack last.
    const std::vector<uint32_t>& GetFreeIndices() const { return freeIndices; }

    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    void Detach(uint32_t index);

    std::vector<Core::SmartPointer<Force>> slots;
    std::vector<uint32_t> freeIndices;
    RigidBody* body = nullptr;
};

}  // namespace Physics2D
