/*
 * Defines DynamicObject's element tests with bodies that do no geometry and read none of their
 * arguments. Whichever pairing is tested, moving or still, against another object or a static
 * element, the answer is that nothing touched, and no contact is recorded by these bodies.
 */
#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"

namespace Collision2D {

void DynamicObject::TestDynamicObject(DynamicObject&, uint8_t) {}
// Both flags are written on every call, so a caller may pass them uninitialised; the two float
// references keep the values they came with.
void DynamicObject::SweepLineSegmentsAgainstLineSegments(DynamicObject&, uint8_t, float, float, float&, float&, int32_t, bool& hit, bool& partnerHit) { hit = partnerHit = false; }
void DynamicObject::SweepLineSegmentsAgainstCircles(DynamicObject&, uint8_t, float, float, float&, float&, int32_t, bool& hit, bool& partnerHit) { hit = partnerHit = false; }
// The float reference stays unchanged here too, so the false result is all the caller gets.
bool DynamicObject::SweepLineSegmentsAgainstStillLineSegments(DynamicObject&, uint8_t, float, float, float&) { return false; }
bool DynamicObject::SweepLineSegmentsAgainstStillCircles(DynamicObject&, uint8_t, float, float, float&) { return false; }
bool DynamicObject::SweepCirclesAgainstStillLineSegments(DynamicObject&, uint8_t, float, float, float&) { return false; }
bool DynamicObject::SweepCirclesAgainstStillCircles(DynamicObject&, uint8_t, float, float, float&) { return false; }
bool DynamicObject::TestStillLineSegmentsAgainstLineSegments(DynamicObject&, uint8_t) { return false; }
bool DynamicObject::TestStillLineSegmentsAgainstCircles(DynamicObject&, uint8_t) { return false; }
bool DynamicObject::TestStillCirclesAgainstLineSegments(DynamicObject&, uint8_t) { return false; }
bool DynamicObject::TestStillCirclesAgainstCircles(DynamicObject&, uint8_t) { return false; }
// With no return value and an empty body, a call leaves both object and element as they were.
void DynamicObject::TestStillAgainstStaticLineSegment(const StaticCollisionLineSegment&, uint8_t) {}
void DynamicObject::TestStillAgainstStaticCircle(const StaticCollisionCircle&, uint8_t) {}
void DynamicObject::SweepAgainstStaticLineSegment(const StaticCollisionLineSegment&, uint8_t) {}
void DynamicObject::SweepAgainstStaticCircle(const StaticCollisionCircle&, uint8_t) {}

}  // namespace Collision2D
