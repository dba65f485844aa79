#pragma once
// The slider lets body 2 slide relative to body 1 along an axis fixed in
// body 1, while their relative angle stays as it was at Initialize.
//
// Stream form after the joint's (little-endian float32, vectors x then y):
// local axis, world axis, local offset, half offset, error; reference angle.

#include "Physics_Joint.h"

namespace Physics2D {

class JointSlider final : public Joint {
    CORE_DECLARE_CLASS(JointSlider)
public:
    static constexpr const char* kScriptName = "JointSlider";
    static constexpr int32_t kRows = 2;

    JointSlider();
    // The axis in world coordinates.
    JointSlider(const Math::Vector2D& axis, float errorReduction);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Initialize() override;
    void FillRows(const ConstraintRows& rows) override;
    int32_t GetKindRowCount() const override { return kRows; }

    const Math::Vector2D& GetLocalAxis() const { return localAxis; }

private:
    Math::Vector2D localAxis;
    Math::Vector2D worldAxis;
    Math::Vector2D localOffset;
    Math::Vector2D halfOffset;
    Math::Vector2D error;
    float referenceAngle = 0.0f;
};

}  // namespace Physics2D
