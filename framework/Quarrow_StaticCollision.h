#pragma once
// Static collision files: a layer's line segments and circles that never
// move, as text under "Resources/Layers Collisions" (one file per level and
// layer). Tokens are read by formatted extraction, so spaces, tabs and line
// ends (LF or CR LF) before each token carry no meaning:
//   title               one word, ignored
//   segment count       decimal int32
//   per segment         x1 , y1 , x2 , y2 , flags , id
//   title               one word, ignored
//   circle count        decimal int32
//   per circle          x , y , radius , flags , id
// The coordinates, radius and flags are decimal numbers read as f32; each
// separator is one character other than white space; the id is a decimal
// u32. The flags, truncated toward zero to an integer, keep their low 8 bits
// as the Z collision byte (3.7 gives 3, 256 gives 0, -1 gives 255).
// Reading stops at the first token that cannot be read: only whole records
// are kept.

#include <cstdint>
#include <istream>
#include <vector>

#include "Math_Vector2D.h"

namespace Quarrow {

struct StaticSegmentRecord {
    Math::Point2D pointA;
    Math::Point2D pointB;
    uint8_t z = 0;
    uint32_t userId = 0;
};

struct StaticCircleRecord {
    Math::Point2D centre;
    float radius = 0.0f;
    uint8_t z = 0;
    uint32_t userId = 0;
};

struct StaticCollisionRecords {
    std::vector<StaticSegmentRecord> segments;
    std::vector<StaticCircleRecord> circles;
};

// The Z byte of a flags value.
uint8_t StaticCollisionZByte(float flags);

// Appends the whole records the stream holds; false when it ended or broke
// before the last record its counts promise.
bool ReadStaticCollision(std::istream& in, StaticCollisionRecords& records);

}  // namespace Quarrow
