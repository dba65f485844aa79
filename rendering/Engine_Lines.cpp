/*
 * Each segment is two consecutive points, so segment 1 occupies points 2 and 3.
 */
#include "Engine_Lines.h"

namespace Engine {

Lines* Lines::Clone() const { return new ("Engine_Lines", __LINE__) Lines(*this); }

void Lines::AddLine(const Math::Vector3D& start, const Math::Vector3D& end) {
    points.push_back(start);
    points.push_back(end);
}

}  // namespace Engine
