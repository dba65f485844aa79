#pragma once
// The nail pins anchor 1 of body 1 to anchor 2 of body 2: a row along an
// axis (rigid, or a spring when the stiffness is not 0), a row across it, and,
// while the relative angle leaves ±angle limit, a limit row. The hinge and
// the spring are nails under their own class names.
//
// Stream form after the joint's (little-endian float32; points and vectors
// x then y): axis, perpendicular, local axis, world axis; stiffness, damping,
// angle limit; local anchor 1, local anchor 2, anchor 1, anchor 2, lever 1,
// lever 2; reference angle.

#include "Physics_Joint.h"

namespace Physics2D {

class JointNail : public Joint {
    CORE_DECLARE_CLASS(JointNail)
public:
    static constexpr const char* kScriptName = "JointNail";
    static constexpr int32_t kRows = 2;

    JointNail();
    // Anchors in world coordinates; the axis in the world too. An angle
    // limit beyond 360 degrees never adds the limit row.
    JointNail(const Math::Point2D& anchor1, const Math::Point2D& anchor2, const Math::Vector2D& axis, float stiffness,
              float damping, float angleLimit, float errorReduction);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Initialize() override;
    void UpdateRowCount() override;
    void FillRows(const ConstraintRows& rows) override;
    int32_t GetKindRowCount() const override { return kRows; }

    const Math::Point2D& GetAnchor1() const { return anchor1; }
    const Math::Point2D& GetAnchor2() const { return anchor2; }
    const Math::Vector2D& GetWorldAxis() const { return worldAxis; }
    float GetStiffness() const { return stiffness; }
    float GetDamping() const { return damping; }
    float GetAngleLimit() const { return angleLimit; }
    float GetReferenceAngle() const { return referenceAngle; }

private:
    // θ2 − θ1 − reference angle, reduced into (−360, 360).
    float LimitAngle() const;
    // Whether rel leaves the free range, and by how much (the limit row's error).
    bool ExceedsLimit(float rel, float& error, bool& lowerSide) const;

    Math::Vector2D axis;
    Math::Vector2D perpendicular;
    Math::Vector2D localAxis;
    Math::Vector2D worldAxis;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float angleLimit = 0.0f;
    Math::Point2D localAnchor1;
    Math::Point2D localAnchor2;
    Math::Point2D anchor1;
    Math::Point2D anchor2;
    Math::Vector2D lever1;
    Math::Vector2D lever2;
    float referenceAngle = 0.0f;
};

class JointHinge final : public JointNail {
    CORE_DECLARE_CLASS(JointHinge)
public:
    static constexpr const char* kScriptName = "JointHinge";
    using JointNail::JointNail;
    JointHinge() = default;
    void PushToScript(lua_State* state) override;
};

class JointSpring final : public JointNail {
    CORE_DECLARE_CLASS(JointSpring)
public:
    static constexpr const char* kScriptName = "JointSpring";
    using JointNail::JointNail;
    JointSpring() = default;
    void PushToScript(lua_State* state) override;
};

}  // namespace Physics2D
