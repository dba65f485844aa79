// Stream form of circles: centre x, centre y, radius, each a little-endian
// 32-bit float (12 bytes).

#include "Math_Circle2D.h"

#include <cmath>

#include "Core_File.h"
#include "Math_LineSegment2D.h"
#include "Math_ScriptValue.h"

namespace Math {

int32_t Circle2D::ClassifyToCircleResult(const Circle2D& other, IntersectionPoints& points) const {
    const Vector2D between = other.center.Subtract(center);
    const float distanceSquared = between.Dot(between);
    const float distance = std::sqrt(distanceSquared);
    // Both containment tests are strict, so circles that touch from inside fall through to the
    // equality test further down.
    if (other.radius + distance < radius)
        return Code::Containing;
    if (distance + radius < other.radius)
        return Code::Inside;
    // This must precede the division by distance: with a common centre and unequal radii one of
    // the tests above has already returned.
    if (center.Equals(other.center) && radius == other.radius)
        return Code::Overlapping;

    // The chord through the crossing points meets the line of centres here.
    const float along = (distanceSquared + radius * radius - other.radius * other.radius) / (2.0f * distance);
    const Vector2D unit = between.GetNormalized();
    const Point2D chordCentre = center.Add(unit.Scale(along));

    const float difference = radius - other.radius;
    // For radii 5 and 2 at distance 3, along is 5, so the chord centre itself is the touching
    // point; with the radii swapped it is −2, the far side from the other centre.
    if (distanceSquared == difference * difference) {
        points.first = chordCentre;
        return Code::TouchingInside;
    }
    const float sum = radius + other.radius;
    if (distanceSquared > sum * sum)
        return Code::Outside;
    if (distanceSquared == sum * sum) {
        points.first = chordCentre;
        return Code::TouchingOutside;
    }

    // Pythagoras on radius and along. Two circles of radius 5, centred at (0, 0) and (6, 0), give
    // along 3 and half chord 4, hence the points (3, 4) and (3, −4).
    const float halfChord = std::sqrt(radius * radius - along * along);
    const Vector2D chordDirection = Vector2D(-unit.y, unit.x).GetNormalized();
    points.first = chordCentre.Add(chordDirection.Scale(halfChord));
    points.second = chordCentre.Subtract(chordDirection.Scale(halfChord));
    return Code::TwoPoints;
}

int32_t Circle2D::ClassifyToLineSegmentResult(const LineSegment2D& segment, IntersectionPoints& points) const {
    return segment.ClassifyToCircleResult(*this, points);
}

void Circle2D::Save(Core::File& file) const {
    WritePoint2D(file, center);
    file << radius;
}

bool Circle2D::Load(Core::File& file) {
    // Reading into locals lets one check after the last read cover centre and radius before either
    // member changes.
    Point2D readCenter;
    float readRadius = 0.0f;
    ReadPoint2D(file, readCenter);
    file >> readRadius;
    if (file.HasFailed())
        return false;
    center = readCenter;
    radius = readRadius;
    return true;
}

// Substituting the moving point into the circle's equation gives the coefficients. Start (−5, 0),
// direction (1, 0) and radius 3 about the origin give a = 1, b = −10, k = 16 and discriminant 36.
// The direction need not have unit length, as t counts in multiples of it.
CircleCrossing::CircleCrossing(const Point2D& start, const Vector2D& direction, const Circle2D& circle)
    : start(start), direction(direction) {
    const Vector2D fromCentre = start.Subtract(circle.center);
    a = direction.Dot(direction);
    b = 2.0f * direction.Dot(fromCentre);
    const float k = fromCentre.Dot(fromCentre) - circle.radius * circle.radius;
    discriminant = b * b - 4.0f * a * k;
}

// The smaller root, as a is positive for a non-zero direction: 2 in the constructor's example,
// with 8 from GetSecond. A negative discriminant yields NaN, so test it first.
float CircleCrossing::GetFirst() const { return (-b - std::sqrt(discriminant)) / (2.0f * a); }

float CircleCrossing::GetSecond() const { return (std::sqrt(discriminant) - b) / (2.0f * a); }

float CircleCrossing::GetTouching() const { return -b / (2.0f * a); }

// ---- Script face -------------------------------------------------------------

void Circle2D::PushToScript(lua_State* state) { PushScriptValue(state, *this); }

int Circle2D::ScriptClassifyToCircle(lua_State* state) {
    Circle2D other;
    if (const Circle2D* given = ToScriptValue<Circle2D>(state, 1)) {
        other = *given;
    } else if (lua_istable(state, 1) && lua_isnumber(state, 2)) {
        LuaToPoint2D(other.center, state, 1);
        other.radius = static_cast<float>(lua_tonumber(state, 2));
    } else {
        return 0;
    }
    // Starts at (0, 0) twice, so a script receives the code and two points whatever the result.
    IntersectionPoints points;
    PushScriptResult(state, ClassifyToCircleResult(other, points));
    PushScriptResult(state, points);
    return 3;
}

const ScriptMethodEntry Circle2D::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetCenter", &ScriptGetter<&Circle2D::center>},
    {"SetCenter", &ScriptSetter<&Circle2D::center>},
    {"GetRadius", &ScriptGetter<&Circle2D::radius>},
    {"SetRadius", &ScriptSetter<&Circle2D::radius>},
    {"ClassifyToCircle", &ScriptValueMethod<Circle2D, &Circle2D::ScriptClassifyToCircle>},
    {"ClassifyToLineSegment", &ScriptQuery<&Circle2D::ClassifyToLineSegmentResult>},
    {nullptr, nullptr},
};

}  // namespace Math
