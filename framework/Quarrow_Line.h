#pragma once
// A game object drawing one line segment, for debug displays. Scripts see it
// as a plain "GameObject".
//
// Stream layout: the game object's, then point A and point B (two f32 each).

#include "Engine_Lines.h"
#include "Quarrow_GameObject.h"

namespace Quarrow {

class Line : public GameObject {
    CORE_DECLARE_CLASS(Line)
public:
    // No node: Load builds it.
    Line() = default;
    Line(const Math::Point2D& pointA, const Math::Point2D& pointB);
    Line(const Line& source);

    Line* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void ApplyModulationColor(float dt) override;

    void SetPointA(const Math::Point2D& point);
    void SetPointB(const Math::Point2D& point);
    Math::Point2D GetPointA() const;
    Math::Point2D GetPointB() const;
    Engine::Lines* GetRenderLines() const { return renderLines; }

private:
    void Build(const Math::Point2D& pointA, const Math::Point2D& pointB);

    Core::SmartPointer<Engine::Lines> renderLines;
};

}  // namespace Quarrow
