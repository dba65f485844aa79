// Stream form of points and vectors: x, then y, each a little-endian 32-bit
// float (8 bytes).

#include "Math_Vector2D.h"

#include <algorithm>

#include "Core_File.h"
#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"
#include "Math_ScriptValue.h"

namespace Math {

// The instantiations below are what other files link to, as Save and Load have their bodies only
// here; x must be written first because Load reads it first.
template <class Derived>
void Coordinates2D<Derived>::Save(Core::File& file) const {
    file << x << y;
}

template <class Derived>
bool Coordinates2D<Derived>::Load(Core::File& file) {
    // Locals take the read, so a stream that fails after x cannot leave a new x beside an old y.
    float readX = 0.0f;
    float readY = 0.0f;
    file >> readX >> readY;
    if (file.HasFailed())
        return false;
    Set(readX, readY);
    return true;
}

template struct Coordinates2D<Point2D>;
template struct Coordinates2D<Vector2D>;

// Dividing by both lengths again cancels any rounding left in the normalised inputs. The result is
// unsigned, from 0 to pi, and does not depend on the order of the arguments.
float AngleBetweenNormalized(const Vector2D& first, const Vector2D& second) {
    const float cosine = first.Dot(second) / (first.Length() * second.Length());
    // Rounding can carry the cosine of parallel directions just past 1.
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

// Compares exactly, without a tolerance: with the centre at (0, 0) and radius 5, the point (3, 4)
// is at distance 5 and answers Intersecting.
int32_t Point2D::ClassifyToCircle(const Circle2D& circle) const {
    const float distance = Subtract(circle.center).Length();
    if (circle.radius < distance)
        return Code::Outside;
    if (circle.radius > distance)
        return Code::Inside;
    return Code::Intersecting;
}

// Projects the offset from linePoint onto the direction, which need not be unit length because the
// dot product is divided by its squared length. For linePoint (0, 0), direction (2, 0) and this
// point (3, 4), along is 6 / 4 = 1.5, the foot is (3, 0) and the distance 4.
float Point2D::DistanceToLine(const Point2D& linePoint, const Vector2D& direction, Point2D& foot) const {
    const float along = direction.Dot(Subtract(linePoint)) / direction.Dot(direction);
    foot = linePoint.Add(direction.Scale(along));
    return Subtract(foot).Length();
}

namespace {

// Keeps a zero direction away from the division in DistanceToLine. In that case foot is an input,
// so callers must set it beforehand.
float DistanceToDirectedLine(const Point2D& point, const Point2D& origin, const Vector2D& direction,
                             Point2D& foot) {
    if (direction.x == 0.0f && direction.y == 0.0f)
        return point.Subtract(foot).Length();
    return point.DistanceToLine(origin, direction, foot);
}

}  // namespace

float Point2D::DistanceToLineObject(const Ray2D& ray, Point2D& foot) const {
    return DistanceToDirectedLine(*this, ray.origin, ray.direction, foot);
}

float Point2D::DistanceToLineObject(const Line2D& line, Point2D& foot) const {
    return DistanceToDirectedLine(*this, line.point, line.direction, foot);
}

bool Point2D::IsWithinDistance(const Point2D& other, float radius, float otherRadius) const {
    return Subtract(other).Length() <= radius + otherRadius;
}

// Directions (1, 0) and (0, 2) become unit vectors with cosine 0, which gives 90 degrees.
float GetAngleInDegrees(const Vector2D& first, const Vector2D& second) {
    const Vector2D firstUnit = first.GetNormalized();
    const Vector2D secondUnit = second.GetNormalized();
    return AngleBetweenNormalized(firstUnit, secondUnit) * kRadiansToDegrees;
}

void WritePoint2D(Core::File& file, const Point2D& point) { point.Save(file); }
bool ReadPoint2D(Core::File& file, Point2D& point) { return point.Load(file); }
void WriteVector2D(Core::File& file, const Vector2D& vector) { vector.Save(file); }
bool ReadVector2D(Core::File& file, Vector2D& vector) { return vector.Load(file); }

}  // namespace Math

namespace {

template <class T>
T& LuaToCoordinates(T& value, lua_State* state, int index) {
    // A relative index would name another slot once a field read pushes a value, so it is made
    // absolute first.
    const int table = Math::AbsoluteScriptIndex(state, index);
    if (!lua_istable(state, table)) {
        value.Set(0.0f, 0.0f);
        return value;
    }
    // Both fields are read before Set, so an error raised for Y leaves the value as it was.
    const float x = Math::CheckedNumberField(state, table, "X");
    const float y = Math::CheckedNumberField(state, table, "Y");
    value.Set(x, y);
    return value;
}

}  // namespace

Math::Vector2D& LuaToVector2D(Math::Vector2D& vector, lua_State* state, int index) {
    return LuaToCoordinates(vector, state, index);
}

Math::Point2D& LuaToPoint2D(Math::Point2D& point, lua_State* state, int index) {
    return LuaToCoordinates(point, state, index);
}
