#include "Quarrow_StaticCollision.h"

#include <cmath>
#include <string>

namespace Quarrow {

namespace {

// One separator: a single character other than white space.
bool ReadSeparator(std::istream& in) {
    char separator = 0;
    return static_cast<bool>(in >> separator);
}

// Numbers followed by separators; the last one is read by the caller.
bool ReadFloatFields(std::istream& in, float* fields, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> fields[i]) || !ReadSeparator(in))
            return false;
    }
    return true;
}

// The id is an unsigned decimal: a sign would wrap it, so one is refused.
bool ReadUserId(std::istream& in, uint32_t& userId) {
    in >> std::ws;
    if (in.peek() == '-' || in.peek() == '+')
        return false;
    unsigned long value = 0;
    if (!(in >> value) || value > UINT32_MAX)
        return false;
    userId = static_cast<uint32_t>(value);
    return true;
}

bool ReadSection(std::istream& in, int32_t& count) {
    std::string title;
    return static_cast<bool>(in >> title >> count);
}

}  // namespace

uint8_t StaticCollisionZByte(float flags) {
    // Truncation toward zero, kept to the low 8 bits; values beyond int32
    // (and NaN) give 0 instead of undefined behaviour.
    const double truncated = std::trunc(static_cast<double>(flags));
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0))
        return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(truncated)) & 0xFFu);
}

bool ReadStaticCollision(std::istream& in, StaticCollisionRecords& records) {
    int32_t count = 0;
    if (!ReadSection(in, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        float fields[5];
        StaticSegmentRecord record;
        if (!ReadFloatFields(in, fields, 5) || !ReadUserId(in, record.userId))
            return false;
        record.pointA = Math::Point2D(fields[0], fields[1]);
        record.pointB = Math::Point2D(fields[2], fields[3]);
        record.z = StaticCollisionZByte(fields[4]);
        records.segments.push_back(record);
    }
    if (!ReadSection(in, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        float fields[4];
        StaticCircleRecord record;
        if (!ReadFloatFields(in, fields, 4) || !ReadUserId(in, record.userId))
            return false;
        record.centre = Math::Point2D(fields[0], fields[1]);
        record.radius = fields[2];
        record.z = StaticCollisionZByte(fields[3]);
        records.circles.push_back(record);
    }
    return true;
}

}  // namespace Quarrow
