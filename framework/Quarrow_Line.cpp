/*
 * Draws a 2D segment as entry 0 of an Engine::Lines child under the game object's node, with z at
 * 0. Build makes that child and replaces an earlier one; the setters and getters then work on
 * entry 0 in place. A default-constructed line has no child until Load calls Build, so before that
 * the setters do nothing and the getters answer a default point.
 */
#include "Quarrow_Line.h"

#include "Core_File.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Line, "Quarrow::Line", "Quarrow_Line")

Line::Line(const Math::Point2D& pointA, const Math::Point2D& pointB) { Build(pointA, pointB); }

Line::Line(const Line& source) : GameObject(source) {
    // A source without render lines leaves the copy without them too.
    if (source.renderLines) {
        renderLines = source.renderLines->Clone();
        GetNode()->AddChild(renderLines);
    }
}

Line* Line::Clone() const { return new ("Quarrow_Line", __LINE__) Line(*this); }

void Line::Build(const Math::Point2D& pointA, const Math::Point2D& pointB) {
    // The old child goes first, or a second Build would leave two segments under the node.
    if (renderLines)
        GetNode()->RemoveChild(renderLines);
    renderLines = new ("Quarrow_Line", __LINE__) Engine::Lines();
    renderLines->AddLine(Math::Vector3D(pointA.x, pointA.y, 0.0f), Math::Vector3D(pointB.x, pointB.y, 0.0f));
    GetNode()->AddChild(renderLines);
}

void Line::SetPointA(const Math::Point2D& point) {
    if (renderLines)
        renderLines->SetStartPoint(0, Math::Vector3D(point.x, point.y, 0.0f));
}

void Line::SetPointB(const Math::Point2D& point) {
    if (renderLines)
        renderLines->SetEndPoint(0, Math::Vector3D(point.x, point.y, 0.0f));
}

Math::Point2D Line::GetPointA() const {
    if (!renderLines)
        return Math::Point2D();
    const Math::Vector3D* point = renderLines->GetStartPoint(0);
    return Math::Point2D(point->x, point->y);
}

Math::Point2D Line::GetPointB() const {
    if (!renderLines)
        return Math::Point2D();
    const Math::Vector3D* point = renderLines->GetEndPoint(0);
    return Math::Point2D(point->x, point->y);
}

void Line::ApplyModulationColor(float) {
    if (!renderLines)
        return;
    renderLines->SetOpacity(GetOpacity());
    renderLines->SetColor(GetModulationColor());
}

void Line::Save(Core::File& file) const {
    GameObject::Save(file);
    Math::WritePoint2D(file, GetPointA());
    Math::WritePoint2D(file, GetPointB());
}

void Line::Load(Core::File& file) {
    GameObject::Load(file);
    Math::Point2D pointA;
    Math::Point2D pointB;
    Math::ReadPoint2D(file, pointA);
    Math::ReadPoint2D(file, pointB);
    Build(pointA, pointB);
    // Build made the render lines after GameObject::Load had run, so the visibility is set again
    // with them in place.
    SetVisible(GetVisible());
}

}  // namespace Quarrow
