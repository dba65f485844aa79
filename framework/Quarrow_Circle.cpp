/*
 * Keeps one outline as a child of the object's node and rebuilds it when the radius changes or a
 * stream is read.
 */
#include "Quarrow_Circle.h"

#include "Core_File.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Circle, "Quarrow::Circle", "Quarrow_Circle")

Circle::Circle(float radius) : radius(radius) { Build(); }

Circle::Circle(const Circle& source) : GameObject(source), radius(source.radius) {
    // A source that has no outline yet, such as a default-constructed one, gives a copy without
    // one.
    if (source.renderCircle) {
        renderCircle = source.renderCircle->Clone();
        GetNode()->AddChild(renderCircle);
    }
}

Circle* Circle::Clone() const { return new ("Quarrow_Circle", __LINE__) Circle(*this); }

void Circle::Build() {
    // The old outline leaves the node first; otherwise a second Load would leave two attached.
    if (renderCircle)
        GetNode()->RemoveChild(renderCircle);
    renderCircle = new ("Quarrow_Circle", __LINE__) Engine::Circle(radius, kStep);
    GetNode()->AddChild(renderCircle);
}

void Circle::SetRadius(float value) {
    radius = value;
    if (renderCircle)
        renderCircle->Build(radius, kStep);
}

void Circle::ApplyModulationColor(float) {
    if (!renderCircle)
        return;
    renderCircle->SetOpacity(GetOpacity());
    renderCircle->SetColor(GetModulationColor());
}

void Circle::Save(Core::File& file) const {
    GameObject::Save(file);
    file << radius;
}

void Circle::Load(Core::File& file) {
    GameObject::Load(file);
    file >> radius;
    Build();
    // The outline is newer than the state the base class read, so visibility is set again.
    SetVisible(GetVisible());
}

}  // namespace Quarrow
