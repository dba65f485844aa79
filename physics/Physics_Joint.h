#pragma once
// Joints: constraints between two bodies that the solver enforces through
// the rows each joint writes in a pass. This is the abstract base; the kinds
// live in their own files, contacts included.
//
// Stream form of every joint (little-endian), followed by the kind's fields:
//   int32 joint type, int32 row count, int32 active row count
//   uint8 active, float32 error reduction
//   uint8 the solver's class-wide position mode (loading a joint sets it)
//   uint8 contact flag
//   object body 1, object body 2
// A row count outside 0 .. the kind's count fails the read and leaves the
// joint without rows. Bodies of another class read as none; an engine that
// loads the joint gives a missing body its static body.

#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Physics_ConstraintSolver.h"
#include "Physics_RigidBody.h"

namespace Physics2D {

class Joint : public Core::Object {
public:
    static constexpr const char* kScriptName = "Joint";
    // "SetActive", "IsActive", "IsLimit", "GetBody1", "GetBody2".
    static const ScriptMethodEntry scriptMethods[];
    static constexpr int32_t kFixedJointType = 5;
    static constexpr int32_t kContactType = 7;

    Joint() = default;
    ~Joint() override = default;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Reads the bodies' current placement as the joint's rest state.
    virtual void Initialize() {}
    // Sets the number of rows of the current pass.
    virtual void UpdateRowCount() { activeRowCount = HasBodies() ? rowCount : 0; }
    // Writes the pass's rows into the block; never more than the block holds.
    virtual void FillRows(const ConstraintRows& rows) = 0;
    // The row count of the kind: the most a stream may give it.
    virtual int32_t GetKindRowCount() const = 0;

    RigidBody* GetBody1() const { return body1; }
    RigidBody* GetBody2() const { return body2; }
    void SetBody1(RigidBody* body) { body1 = body; }
    void SetBody2(RigidBody* body) { body2 = body; }
    bool IsActive() const { return active; }
    void SetActive(bool enabled) { active = enabled; }
    float GetErrorReduction() const { return errorReduction; }
    void SetErrorReduction(float value) { errorReduction = value; }
    int32_t GetJointType() const { return jointType; }
    int32_t GetRowCount() const { return rowCount; }
    int32_t GetActiveRowCount() const { return activeRowCount; }
    bool IsContact() const { return contactFlag; }

    // The engine's per-pass mark for its "not yet listed" tests.
    uint32_t listMark = 0;

protected:
    Joint(int32_t jointType, int32_t rowCount, float errorReduction, bool contactFlag);

    bool HasBodies() const { return body1 && body2; }
    bool TouchesStaticBody() const { return body1->IsStaticBody() || body2->IsStaticBody(); }
    // θ2 − θ1 in degrees.
    float RelativeAngle() const { return body2->GetOrientation() - body1->GetOrientation(); }
    // The share of an error corrected per step, as a velocity factor.
    float ErrorGain() const;
    // A vector turned by a body matrix's rotation part, and a point mapped by
    // the whole matrix.
    static Math::Vector2D Turn(const Math::Matrix3x3& matrix, const Math::Vector2D& vector) {
        Math::Point2D turned;
        Math::Matrix3x3::TransformPointColumn(turned, matrix, Math::Point2D(vector));
        return turned;
    }
    static Math::Point2D Map(const Math::Matrix3x3& matrix, const Math::Point2D& point) {
        Math::Point2D mapped;
        Math::Matrix3x3::TransformPoint(mapped, matrix, point);
        return mapped;
    }

    int32_t jointType = 0;
    int32_t rowCount = 0;
    int32_t activeRowCount = 0;
    bool active = true;
    float errorReduction = 0.0f;
    bool contactFlag = false;
    Core::SmartPointer<RigidBody> body1;
    Core::SmartPointer<RigidBody> body2;
};


}  // namespace Physics2D
