#pragma once
// A contact keeps two touching bodies apart: a normal row that can only push
// and a friction row bounded by the normal force. In the position pass the
// normal row pushes the bodies apart by the depth; in the velocity pass it
// reverses the restitution's share of the approaching normal velocity. The
// normal points from body 2 towards body 1.
//
// Stream form after the joint's (little-endian float32, points x then y):
//   point, normal, tangent, anchor 1, anchor 2, displacement 1,
//   displacement 2, separation before, separation after, reserved point
//   two reserved 32-bit words (written 0, never read)
//   local point 1, local point 2, moved point 1, moved point 2,
//   world point 1, world point 2, lever 1, lever 2
//   float32 depth, restitution, friction
//   uint8 pair flag (1: body 2 is another object, 0: the world)

#include "Physics_Joint.h"

namespace Physics2D {

class Contact final : public Joint {
    CORE_DECLARE_CLASS(Contact)
public:
    static constexpr const char* kScriptName = "Contact";
    static constexpr int32_t kRows = 2;

    Contact();
    // The anchors are the bodies' positions when point and normal were found.
    Contact(const Math::Point2D& point, const Math::Vector2D& normal, const Math::Point2D& anchor1,
            const Math::Point2D& anchor2, float depth, float restitution, float friction, int32_t pairFlag);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Initialize() override;
    void FillRows(const ConstraintRows& rows) override;
    int32_t GetKindRowCount() const override { return kRows; }

    // The depth left after the position pass moved the bodies.
    float RecomputeDepth();

    void SetAnchor1(const Math::Point2D& anchor) { anchor1 = anchor; }
    void SetAnchor2(const Math::Point2D& anchor) { anchor2 = anchor; }
    const Math::Point2D& GetAnchor1() const { return anchor1; }
    const Math::Point2D& GetAnchor2() const { return anchor2; }
    const Math::Point2D& GetPoint() const { return point; }
    const Math::Vector2D& GetNormal() const { return normal; }
    const Math::Vector2D& GetTangent() const { return tangent; }
    float GetDepth() const { return depth; }
    float GetRestitution() const { return restitution; }
    float GetFriction() const { return friction; }
    int32_t GetPairFlag() const { return pairFlag; }

private:
    Math::Point2D point;
    Math::Vector2D normal;
    Math::Vector2D tangent;
    Math::Point2D anchor1;
    Math::Point2D anchor2;
    Math::Vector2D displacement1;
    Math::Vector2D displacement2;
    Math::Vector2D separationBefore;
    Math::Vector2D separationAfter;
    Math::Point2D reservedPoint;
    Math::Point2D localPoint1;
    Math::Point2D localPoint2;
    Math::Point2D movedPoint1;
    Math::Point2D movedPoint2;
    Math::Point2D worldPoint1;
    Math::Point2D worldPoint2;
    Math::Vector2D lever1;
    Math::Vector2D lever2;
    float depth = 0.0f;
    float restitution = 0.0f;
    float friction = 0.0f;
    int32_t pairFlag = 0;
};

}  // namespace Physics2D
