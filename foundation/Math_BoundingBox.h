#pragma once
// Bounding boxes of the scene graph: centre, eight corners and six outward
// face planes, and the merge of several boxes into one.
//
// Corners are numbered (+x, +y, +z), (−x, +y, +z), (−x, +y, −z), (+x, +y, −z),
// (+x, −y, +z), (−x, −y, +z), (−x, −y, −z), (+x, −y, −z), + and − standing
// for the maximum and minimum of each axis.

#include <cstddef>

#include "Math_Plane.h"
#include "Math_Vector3D.h"

namespace Math {

class BoundingBox {
public:
    static constexpr int kCornerCount = 8;
    static constexpr int kFaceCount = 6;

    Vector3D center;
    Vector3D corners[kCornerCount];
    // Faces +y, −y, +z, −z, +x, −x; normals not normalised.
    Plane planes[kFaceCount];

    // The box around every corner of the boxes, grown by the margin (a
    // negative margin counts as 0). An empty list leaves out as it was.
    static void Merge(BoundingBox& out, const BoundingBox* boxes, size_t count, float margin);
    // Main thread only: goes through the process-wide scratch list.
    static void MergeTwo(BoundingBox& out, const BoundingBox& first, const BoundingBox& second, float margin);
    // MergeTwo without margin, read straight from the two boxes, leaving the
    // face planes for SetFacePlanes. Out may be one of the two.
    static void MergeCornersOfTwo(BoundingBox& out, const BoundingBox& first, const BoundingBox& second);
    // Centre and corners of the box from minimum to maximum, grown by the
    // margin, in the order and arithmetic the merges use; planes untouched.
    static void SetCornersAround(BoundingBox& out, const Vector3D& minimum, const Vector3D& maximum, float margin);
    // The face planes from the corners, as the merges set them.
    void SetFacePlanes();
};

// The scratch list of MergeTwo, created and freed by the application's main.
void InitializeScratch();
void ShutdownScratch();

}  // namespace Math
