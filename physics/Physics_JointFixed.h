#pragma once
// The fixed joint welds body 2 to body 1 as they stood at Initialize.
//
// Stream form after the joint's (little-endian float32, vectors x then y):
// local offset, offset, expected offset; reference angle.

#include "Physics_Joint.h"

namespace Physics2D {

class JointFixed final : public Joint {
    CORE_DECLARE_CLASS(JointFixed)
public:
    static constexpr const char* kScriptName = "JointFixed";
    static constexpr int32_t kRows = 3;
    // What the registry's joints correct per step.
    static constexpr float kDefaultErrorReduction = 0.7f;

    JointFixed() : JointFixed(kDefaultErrorReduction) {}
    // The error reduction is kept within 0 .. 1.
    explicit JointFixed(float errorReduction);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Initialize() override;
    void FillRows(const ConstraintRows& rows) override;
    int32_t GetKindRowCount() const override { return kRows; }

    const Math::Vector2D& GetLocalOffset() const { return localOffset; }

private:
    Math::Vector2D localOffset;
    Math::Vector2D offset;
    Math::Vector2D expectedOffset;
    float referenceAngle = 0.0f;
};

}  // namespace Physics2D
