#pragma once
// A game object drawing one circle outline around its position, for debug
// displays. Scripts see it as a plain "GameObject".
//
// Stream layout: the game object's, then the radius (f32).

#include "Engine_Circle.h"
#include "Quarrow_GameObject.h"

namespace Quarrow {

class Circle : public GameObject {
    CORE_DECLARE_CLASS(Circle)
public:
    // No node: Load builds it.
    Circle() = default;
    explicit Circle(float radius);
    Circle(const Circle& source);

    Circle* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void ApplyModulationColor(float dt) override;

    void SetRadius(float value);
    float GetRadius() const { return radius; }
    Engine::Circle* GetRenderCircle() const { return renderCircle; }

private:
    // The outline's step in degrees.
    static constexpr int32_t kStep = 5;

    void Build();

    Core::SmartPointer<Engine::Circle> renderCircle;
    float radius = 0.0f;
};

}  // namespace Quarrow
