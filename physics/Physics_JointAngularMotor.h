#pragma once
// The angular motor drives ω1 − ω2 towards its speed with a multiplier
// bounded by its maximum torque.
//
// Stream form after the joint's: float32 speed (radians per second), float32
// maximum torque.

#include "Physics_Joint.h"

namespace Physics2D {

class JointAngularMotor final : public Joint {
    CORE_DECLARE_CLASS(JointAngularMotor)
public:
    static constexpr const char* kScriptName = "JointAngularMotor";
    static constexpr int32_t kRows = 1;

    JointAngularMotor();
    JointAngularMotor(float speed, float maximumTorque);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void FillRows(const ConstraintRows& rows) override;
    int32_t GetKindRowCount() const override { return kRows; }

    float GetSpeed() const { return speed; }
    float GetMaximumTorque() const { return maximumTorque; }

private:
    float speed = 0.0f;
    float maximumTorque = 0.0f;
};

}  // namespace Physics2D
