#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "Core_Random.h"
#include "Engine_BoundingVolume.h"

namespace {

using Engine::BoundingVolume;
using Math::BoundingBox;
using Math::Vector3D;

void ExpectCorner(const Vector3D& corner, float x, float y, float z) {
    EXPECT_EQ(corner.x, x);
    EXPECT_EQ(corner.y, y);
    EXPECT_EQ(corner.z, z);
}

// The cube of half-size h around a centre, in box corner order.
BoundingBox Cube(float h, float centerX = 0.0f) {
    BoundingBox box;
    const float signs[8][3] = {{1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}, {1, 1, -1},
                               {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}};
    for (int i = 0; i < 8; ++i)
        box.corners[i].Set(centerX + signs[i][0] * h, signs[i][1] * h, signs[i][2] * h);
    return box;
}

TEST(BoundingVolume, FreshVolumeIsTheCubeOfHalfSizeFive) {
    BoundingVolume volume;
    const BoundingBox expected = Cube(5.0f);
    for (int i = 0; i < 8; ++i) {
        ExpectCorner(volume.GetLocalBox().corners[i], expected.corners[i].x, expected.corners[i].y,
                     expected.corners[i].z);
        ExpectCorner(volume.GetWorldBox().corners[i], expected.corners[i].x, expected.corners[i].y,
                     expected.corners[i].z);
    }
    ExpectCorner(volume.GetLocalBox().center, 0.0f, 0.0f, 0.0f);

    Core::SmartPointer<Engine::Mesh> mesh = volume.GetDebugMesh();
    ASSERT_EQ(mesh->GetVertices().size(), 8u);
    for (const Vector3D& vertex : mesh->GetVertices())
        ExpectCorner(vertex, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(mesh->GetPartCount(), 1);
    EXPECT_EQ(mesh->GetPart(0)->firstIndex, 0);
    EXPECT_EQ(mesh->GetPart(0)->lastIndex, 35);
    EXPECT_EQ(mesh->GetPart(0)->reserved, -1);
    EXPECT_TRUE(mesh->GetPart(0)->blended);
    ASSERT_EQ(mesh->GetIndices().size(), 36u);
    EXPECT_EQ(mesh->GetIndices()[3], 0u);
    EXPECT_EQ(mesh->GetIndices()[35], 1u);
}

TEST(BoundingVolume, DebugColourComesFromTheEngineSequence) {
    Core::SeedRand(1);
    BoundingVolume volume;
    // The first three values of the sequence seeded with 1.
    const Math::Color& color = volume.GetDebugMesh()->GetColors()[0];
    EXPECT_EQ(color.r, 41.0f / 32767.0f);
    EXPECT_EQ(color.g, 18467.0f / 32767.0f);
    EXPECT_EQ(color.b, 6334.0f / 32767.0f);
    EXPECT_EQ(color.a, 0.5f);
    for (const Math::Color& vertexColor : volume.GetDebugMesh()->GetColors())
        EXPECT_EQ(vertexColor.g, color.g);
    // Each volume advances the sequence by three.
    EXPECT_EQ(Core::Rand(), 26500);
}

TEST(BoundingVolume, TransformMovesTheWorldBoxOnly) {
    BoundingVolume volume;
    volume.Transform(Math::Matrix4x4::Translation(10.0f, 0.0f, 0.0f));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(volume.GetWorldBox().corners[i].x, volume.GetLocalBox().corners[i].x + 10.0f);
        EXPECT_EQ(volume.GetWorldBox().corners[i].y, volume.GetLocalBox().corners[i].y);
    }
    EXPECT_EQ(volume.GetLocalBox().corners[0].x, 5.0f);
}

TEST(BoundingVolume, MergeGrowsTheWorldBoxOnly) {
    BoundingVolume outer;
    BoundingVolume inner;
    inner.SetBox(Cube(1.0f));
    outer.Merge(inner);
    ExpectCorner(outer.GetWorldBox().corners[0], 5.0f, 5.0f, 5.0f);
    ExpectCorner(outer.GetWorldBox().corners[6], -5.0f, -5.0f, -5.0f);

    inner.Transform(Math::Matrix4x4::Translation(20.0f, 0.0f, 0.0f));
    outer.Merge(inner);
    EXPECT_EQ(outer.GetWorldBox().corners[0].x, 21.0f);
    EXPECT_EQ(outer.GetWorldBox().corners[1].x, -5.0f);
    EXPECT_EQ(outer.GetLocalBox().corners[0].x, 5.0f);
}

// Transforms by an unchanged matrix are skipped and merges put the planes
// off; neither may show.
TEST(BoundingVolume, MergeThenTransformByTheSameMatrixKeepsTheMergesPlanes) {
    BoundingVolume volume;
    const Math::Matrix4x4 move = Math::Matrix4x4::Translation(10.0f, 0.0f, 0.0f);
    volume.Transform(move);
    BoundingVolume far;
    far.SetBox(Cube(1.0f, 40.0f));
    volume.Merge(far);
    const BoundingBox merged = volume.GetWorldBox();
    EXPECT_EQ(merged.corners[0].x, 41.0f);
    EXPECT_EQ(merged.planes[4].point.x, 41.0f);

    volume.Merge(far);
    volume.Transform(move);
    ExpectCorner(volume.GetWorldBox().corners[0], 15.0f, 5.0f, 5.0f);
    ExpectCorner(volume.GetWorldBox().corners[6], 5.0f, -5.0f, -5.0f);
    for (int face = 0; face < BoundingBox::kFaceCount; ++face) {
        ExpectCorner(volume.GetWorldBox().planes[face].point, merged.planes[face].point.x,
                     merged.planes[face].point.y, merged.planes[face].point.z);
        ExpectCorner(volume.GetWorldBox().planes[face].normal, merged.planes[face].normal.x,
                     merged.planes[face].normal.y, merged.planes[face].normal.z);
    }
}

bool SameBits(const Vector3D& a, const Vector3D& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Merges keep only the extent until the box is read; what is read must be
// what merging box by box writes, bit for bit, signed zeros, infinities and
// NaNs included, also for a volume merged into while its own merges wait.
TEST(BoundingVolume, PutOffMergesWriteWhatMergingBoxByBoxWrites) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<Math::Matrix4x4> moves = {
        Math::Matrix4x4::Translation(-0.0f, 0.0f, -0.0f), Math::Matrix4x4::Translation(3.0f, -7.5f, 0.25f),
        Math::Matrix4x4::RotationZ(40.0f), Math::Matrix4x4::Translation(nan, 1.0f, -2.0f),
        Math::Matrix4x4::Translation(infinity, -infinity, 4.0f), Math::Matrix4x4::Translation(-30.0f, 2.0f, nan)};
    moves[2].m[14] = -0.0f;
    for (size_t start = 0; start < moves.size(); ++start) {
        BoundingVolume merged;
        merged.Transform(moves[start]);
        BoundingBox expected = merged.GetWorldBox();
        // A group whose own merges are still pending, merged in last.
        BoundingVolume group;
        group.SetBox(Cube(0.5f, -1.0f));
        BoundingBox groupExpected = group.GetWorldBox();
        for (size_t i = 0; i < moves.size(); ++i) {
            BoundingVolume child;
            child.SetBox(Cube(1.0f + float(i), float(i) - 2.0f));
            child.Transform(moves[(start + i) % moves.size()]);
            merged.Merge(child);
            BoundingBox::MergeCornersOfTwo(expected, expected, child.GetWorldBox());
            group.Merge(child);
            BoundingBox::MergeCornersOfTwo(groupExpected, groupExpected, child.GetWorldBox());
        }
        merged.Merge(group);
        BoundingBox::MergeCornersOfTwo(expected, expected, groupExpected);
        expected.SetFacePlanes();
        const BoundingBox& read = merged.GetWorldBox();
        EXPECT_TRUE(SameBits(read.center, expected.center)) << "start " << start;
        for (int i = 0; i < BoundingBox::kCornerCount; ++i)
            EXPECT_TRUE(SameBits(read.corners[i], expected.corners[i])) << "start " << start << " corner " << i;
        for (int face = 0; face < BoundingBox::kFaceCount; ++face) {
            EXPECT_TRUE(SameBits(read.planes[face].point, expected.planes[face].point)) << "face " << face;
            EXPECT_TRUE(SameBits(read.planes[face].normal, expected.planes[face].normal)) << "face " << face;
        }
    }
}

// A merge reads what the merged volume's corners were when it last
// changed: merged again after each kind of change, including a box whose
// first corner is NaN on an axis where the others are not, it must still
// write what merging its corners box by box writes.
TEST(BoundingVolume, AVolumeMergedAgainAfterAChangeMergesItsNewCorners) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BoundingBox partlyNaN = Cube(2.0f, 5.0f);
    partlyNaN.corners[0].x = nan;
    partlyNaN.corners[3].y = -0.0f;
    BoundingVolume far;
    far.SetBox(Cube(1.0f, 40.0f));
    const std::vector<std::pair<const char*, void (*)(BoundingVolume&, const BoundingVolume&, const BoundingBox&)>>
        changes = {
            {"transformed", [](BoundingVolume& v, const BoundingVolume&, const BoundingBox&) {
                 v.Transform(Math::Matrix4x4::Translation(-9.0f, 3.0f, 0.5f));
             }},
            {"given a box", [](BoundingVolume& v, const BoundingVolume&, const BoundingBox& box) { v.SetBox(box); }},
            {"merged into", [](BoundingVolume& v, const BoundingVolume& other, const BoundingBox&) { v.Merge(other); }},
            {"merged into, then transformed",
             [](BoundingVolume& v, const BoundingVolume& other, const BoundingBox&) {
                 v.Merge(other);
                 v.Transform(Math::Matrix4x4::RotationZ(30.0f));
             }},
        };
    for (const auto& [name, change] : changes) {
        BoundingVolume child;
        child.SetBox(Cube(0.5f, -3.0f));
        BoundingVolume parent;
        parent.Merge(child);
        change(child, far, partlyNaN);
        parent.Merge(child);

        BoundingVolume reference;
        BoundingBox expected = reference.GetWorldBox();
        BoundingBox::MergeCornersOfTwo(expected, expected, Cube(0.5f, -3.0f));
        BoundingBox::MergeCornersOfTwo(expected, expected, child.GetWorldBox());
        const BoundingBox& read = parent.GetWorldBox();
        for (int i = 0; i < BoundingBox::kCornerCount; ++i)
            EXPECT_TRUE(SameBits(read.corners[i], expected.corners[i])) << name << ", corner " << i;
    }
}

// A transform by a world matrix known by its stamp is skipped only while the
// corners are still the ones that stamp's matrix gave.
TEST(BoundingVolume, ATransformByAStampedWorldMatrixIsSkippedOnlyWhileTheBoxIsAsItLeftIt) {
    const Math::Matrix4x4 placed = Math::Matrix4x4::Translation(10.0f, 0.0f, 0.0f);
    BoundingVolume volume;
    volume.TransformByWorld(placed, 7);
    const BoundingBox expected = volume.GetWorldBox();
    const uint64_t changes = volume.GetWorldChanges();
    volume.TransformByWorld(placed, 7);
    EXPECT_EQ(volume.GetWorldChanges(), changes);

    const std::vector<std::pair<const char*, void (*)(BoundingVolume&)>> changesBetween = {
        {"merged into", [](BoundingVolume& v) {
             BoundingVolume far;
             far.Transform(Math::Matrix4x4::Translation(500.0f, 0.0f, 0.0f));
             v.Merge(far);
         }},
        {"transformed without a stamp", [](BoundingVolume& v) { v.Transform(Math::Matrix4x4::RotationZ(45.0f)); }},
        {"given a box", [](BoundingVolume& v) { v.SetBox(Cube(5.0f)); }},
    };
    for (const auto& [name, change] : changesBetween) {
        change(volume);
        volume.TransformByWorld(placed, 7);
        const BoundingBox& read = volume.GetWorldBox();
        for (int i = 0; i < BoundingBox::kCornerCount; ++i)
            EXPECT_TRUE(SameBits(read.corners[i], expected.corners[i])) << name << ", corner " << i;
    }
}

// The corners of a box with two values on each axis are worked out from
// shared products, every other box's one by one, and only when read; either
// way each world corner must be what Matrix4x4::TransformPoint gives its
// local corner, bit for bit, also the first corner read alone. A stamped
// transform works out the corners' extent without them where it can, also
// from what it kept of a matrix that differed only in its place: what a
// merge then reads must be what merging those corners reads.
TEST(BoundingVolume, TransformedCornersAreTheLocalCornersTransformedOneByOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Translation (x, y, z) × matrix.
    const auto placed = [](const Math::Matrix4x4& matrix, float x, float y, float z) {
        Math::Matrix4x4 moved = Math::Matrix4x4::Translation(x, y, z);
        moved.Multiply(moved, matrix);
        return moved;
    };
    Math::Matrix4x4 mirroredAndTurned = Math::Matrix4x4::RotationZ(20.0f);
    mirroredAndTurned.Multiply(mirroredAndTurned, Math::Matrix4x4::Scaling(-1.5f, -0.75f, 1.0f));
    Math::Matrix4x4 tilted = Math::Matrix4x4::Identity();
    tilted.m[5] = 0.6f;
    tilted.m[6] = 0.8f;
    tilted.m[9] = -0.8f;
    tilted.m[10] = 0.6f;
    // Every entry in use, none of the sums exact.
    Math::Matrix4x4 skewed;
    const float entries[16] = {0.3f, -0.7f, 1.1f, 0.0f, 0.9f, 0.35f, -0.45f, 0.0f,
                               -0.6f, 0.15f, 0.8f, 0.0f, 1000.3f, -77.7f, 3.3f, 1.0f};
    std::memcpy(skewed.m, entries, sizeof entries);
    Math::Matrix4x4 projected = Math::Matrix4x4::Perspective(45.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    Math::Matrix4x4 signedZeros = Math::Matrix4x4::Translation(-0.0f, 0.0f, -0.0f);
    signedZeros.m[0] = -0.0f;
    signedZeros.m[4] = -0.0f;
    const std::vector<std::pair<const char*, Math::Matrix4x4>> worlds = {
        {"identity", Math::Matrix4x4::Identity()},
        {"placed", Math::Matrix4x4::Translation(512.0f, -383.5f, 0.125f)},
        {"signed zeros", signedZeros},
        {"turned", Math::Matrix4x4::RotationZ(30.0f)},
        {"turned a quarter", Math::Matrix4x4::RotationZ(90.0f)},
        {"turned and placed", placed(Math::Matrix4x4::RotationZ(-135.0f), 17.25f, 3.0f, -2.0f)},
        {"scaled", Math::Matrix4x4::Scaling(32.0f, 48.0f, 1.0f)},
        {"mirrored", placed(Math::Matrix4x4::Scaling(-32.0f, 32.0f, 1.0f), 100.0f, 50.0f, 0.0f)},
        {"mirrored both ways and turned", placed(mirroredAndTurned, 1e-30f, 7.0f, 0.0f)},
        {"tilted out of the plane", tilted},
        {"skewed", skewed},
        {"projected", projected},
        {"not a number", Math::Matrix4x4::Translation(nan, 1.0f, -2.0f)},
        {"infinite", Math::Matrix4x4::Scaling(infinity, -infinity, 1.0f)},
        {"overflowing", placed(Math::Matrix4x4::Scaling(3e37f, -3e37f, 1.0f), 3e38f, 0.0f, 0.0f)},
        {"onto the origin", Math::Matrix4x4::Translation(-0.5f, 0.5f, 1.0f)},
        // Ends whose products overflow, or underflow, though each is finite
        // and not zero.
        {"far out", Math::Matrix4x4::Translation(3e30f, -3e30f, 1e30f)},
        {"shrunk", placed(Math::Matrix4x4::Scaling(1e-25f, 1e-25f, 1e-25f), 3e-25f, -2e-25f, 1e-25f)},
    };
    BoundingBox sprite = Cube(0.5f);
    for (int i = 0; i < 8; ++i)
        sprite.corners[i].z = sprite.corners[i].z > 0.0f ? 0.0f : -1.0f;
    BoundingBox zeroSided = Cube(0.0f);
    for (int i = 0; i < 8; ++i)
        zeroSided.corners[i].x = i == 0 || i == 3 || i == 4 || i == 7 ? 0.0f : -0.0f;
    BoundingBox odd = Cube(0.3f, 0.1f);
    for (int i = 0; i < 8; ++i)
        odd.corners[i].z = odd.corners[i].z > 0.0f ? 3.7f : -2.9f;
    BoundingBox uneven = Cube(2.0f, 1.0f);
    uneven.corners[5].Set(-3.0f, 0.5f, 4.0f);
    // Corner 3's z differs from the other back corners' only in its sign.
    BoundingBox signedOnce = zeroSided;
    signedOnce.corners[3].z = 0.0f;
    const std::vector<std::pair<const char*, BoundingBox>> boxes = {
        {"sprite's box", sprite}, {"cube", Cube(5.0f, -2.5f)}, {"odd box", odd}, {"zero-sided cube", zeroSided},
        {"uneven box", uneven},   {"signed once", signedOnce},
    };
    for (const auto& [boxName, box] : boxes) {
        for (const auto& [worldName, world] : worlds) {
            BoundingVolume volume;
            volume.SetBox(box);
            volume.Transform(world);
            Math::Vector3D first;
            Math::Matrix4x4::TransformPoint(first, world, box.corners[0]);
            EXPECT_TRUE(SameBits(volume.GetFirstWorldCorner(), first)) << boxName << ", " << worldName << ", first";
            BoundingVolume stamped;
            stamped.SetBox(box);
            stamped.TransformByWorld(world, 3);
            Math::Matrix4x4 elsewhere = world;
            elsewhere.m[12] = 40.0f;
            elsewhere.m[13] = -7.0f;
            elsewhere.m[14] = 0.5f;
            BoundingVolume moved;
            moved.SetBox(box);
            moved.TransformByWorld(elsewhere, 3);
            moved.TransformByMovedWorld(world, 4, 3);
            BoundingBox expected;
            for (int i = 0; i < BoundingBox::kCornerCount; ++i)
                Math::Matrix4x4::TransformPoint(expected.corners[i], world, box.corners[i]);
            for (int i = 0; i < BoundingBox::kCornerCount; ++i) {
                EXPECT_TRUE(SameBits(volume.GetWorldBox().corners[i], expected.corners[i]))
                    << boxName << ", " << worldName << ", corner " << i;
            }
            for (const auto& [how, placed] : {std::make_pair("stamped", &stamped), std::make_pair("moved", &moved)}) {
                for (int i = 0; i < BoundingBox::kCornerCount; ++i) {
                    EXPECT_TRUE(SameBits(placed->GetWorldBox().corners[i], expected.corners[i]))
                        << boxName << ", " << worldName << ", " << how << ", corner " << i;
                }
                // Merged into a box around it, and into boxes on either side,
                // which take its lower and its upper ends as they are.
                for (const float side : {0.0f, -1000.0f, 1000.0f}) {
                    BoundingVolume merged;
                    merged.SetBox(Cube(0.25f));
                    merged.Transform(Math::Matrix4x4::Translation(side, side, side));
                    BoundingBox mergedExpected = merged.GetWorldBox();
                    merged.Merge(*placed);
                    BoundingBox::MergeCornersOfTwo(mergedExpected, mergedExpected, expected);
                    for (int i = 0; i < BoundingBox::kCornerCount; ++i)
                        EXPECT_TRUE(SameBits(merged.GetWorldBox().corners[i], mergedExpected.corners[i]))
                            << boxName << ", " << worldName << ", " << how << ", merged beside " << side
                            << ", corner " << i;
                }
            }
        }
    }
}

// A box placed by one new matrix after another keeps the products behind
// its first corner while only the translation changes: whatever comes next,
// its corners must be what the matrix gives them, bit for bit, as if it had
// been placed by that matrix alone. The same when the placer takes the place
// alone on the change count it kept, where it can: a merge or a new box in
// between changes the count, and the box is then placed as a whole.
TEST(BoundingVolume, ABoxPlacedByNewMatricesTakesEachAsAWhole) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const auto withPlace = [](Math::Matrix4x4 matrix, float x, float y, float z) {
        matrix.m[12] = x;
        matrix.m[13] = y;
        matrix.m[14] = z;
        return matrix;
    };
    // Every product behind the first corner's x a zero, of the sign of
    // the column's x entries.
    const auto zeroRow = [](float zero) {
        Math::Matrix4x4 matrix = Math::Matrix4x4::Identity();
        matrix.m[0] = zero;
        matrix.m[4] = zero;
        matrix.m[8] = zero;
        matrix.m[12] = -0.0f;
        return matrix;
    };
    Math::Matrix4x4 notANumber = Math::Matrix4x4::Scaling(32.0f, 32.0f, 1.0f);
    notANumber.m[1] = nan;
    const Math::Matrix4x4 sized = Math::Matrix4x4::Scaling(32.0f, -48.0f, 1.0f);
    Math::Matrix4x4 deeper = sized;
    deeper.m[10] = 2.0f;
    const struct {
        const char* change;
        Math::Matrix4x4 matrix;
    } steps[] = {
        {"first", withPlace(sized, 10.0f, 20.0f, 0.0f)},
        {"moved", withPlace(sized, 11.0f, 20.0f, 0.0f)},
        {"moved onto -0", withPlace(sized, -0.0f, 0.0f, -0.0f)},
        {"moved to infinity", withPlace(sized, infinity, -infinity, 0.0f)},
        {"moved to no number", withPlace(sized, nan, 3.0f, 0.0f)},
        {"resized", withPlace(Math::Matrix4x4::Scaling(64.0f, -48.0f, 1.0f), 11.0f, 20.0f, 0.0f)},
        {"mirrored", withPlace(Math::Matrix4x4::Scaling(-64.0f, -48.0f, 1.0f), 11.0f, 20.0f, 0.0f)},
        {"turned", withPlace(Math::Matrix4x4::RotationZ(30.0f), 11.0f, 20.0f, 0.0f)},
        {"moved after the turn", withPlace(Math::Matrix4x4::RotationZ(30.0f), 12.0f, 20.0f, 0.0f)},
        {"deeper", withPlace(deeper, 12.0f, 20.0f, 0.0f)},
        {"no number in the turn", withPlace(notANumber, 1.0f, 2.0f, 0.0f)},
        {"moved with no number in the turn", withPlace(notANumber, 2.0f, 2.0f, 0.0f)},
        {"zeros", zeroRow(0.0f)},
        {"zeros of the other sign", zeroRow(-0.0f)},
        {"infinite", withPlace(Math::Matrix4x4::Scaling(infinity, 1.0f, 1.0f), 0.0f, 0.0f, 0.0f)},
        {"moved while infinite", withPlace(Math::Matrix4x4::Scaling(infinity, 1.0f, 1.0f), 5.0f, 0.0f, 0.0f)},
    };
    BoundingBox sprite = Cube(0.5f);
    for (int i = 0; i < 8; ++i)
        sprite.corners[i].z = sprite.corners[i].z > 0.0f ? 0.0f : -1.0f;
    // Read after each placing: the first corner alone, or all corners, then
    // a merge into the box, or a new local box.
    const char* const reads[] = {"first corner", "all corners", "merged into", "new box"};
    for (const bool placeAlone : {false, true}) {
        int placesTakenAlone = 0;
        for (const char* read : reads) {
            BoundingVolume volume;
            volume.SetBox(sprite);
            BoundingBox local = sprite;
            uint64_t changesAfterTransform = 0;
            for (const auto& step : steps) {
                SCOPED_TRACE(testing::Message() << (placeAlone ? "place alone, " : "") << read << ", " << step.change);
                if (placeAlone && volume.TakePlaceIfTurnKept(step.matrix, changesAfterTransform))
                    ++placesTakenAlone;
                else
                    volume.TransformByNew(step.matrix);
                changesAfterTransform = volume.GetWorldChanges();
                Vector3D first;
                Math::Matrix4x4::TransformPoint(first, step.matrix, local.corners[0]);
                EXPECT_TRUE(SameBits(volume.GetFirstWorldCorner(), first));
                if (std::strcmp(read, "first corner") == 0)
                    continue;
                for (int i = 0; i < BoundingBox::kCornerCount; ++i) {
                    Vector3D corner;
                    Math::Matrix4x4::TransformPoint(corner, step.matrix, local.corners[i]);
                    EXPECT_TRUE(SameBits(volume.GetWorldBox().corners[i], corner)) << "corner " << i;
                }
                if (std::strcmp(read, "merged into") == 0) {
                    BoundingVolume other;
                    other.SetBox(Cube(0.25f));
                    volume.Merge(other);
                } else if (std::strcmp(read, "new box") == 0) {
                    local = Cube(local.corners[0].x + 1.0f);
                    volume.SetBox(local);
                }
            }
        }
        EXPECT_EQ(placesTakenAlone > 0, placeAlone);
    }
}

TEST(BoundingVolume, DebugMeshFollowsTheWorldCornersInOrder) {
    BoundingVolume volume;
    volume.Transform(Math::Matrix4x4::Translation(0.0f, 3.0f, 0.0f));
    volume.UpdateDebugMesh();
    const auto& vertices = volume.GetDebugMesh()->GetVertices();
    for (int i = 0; i < 8; ++i) {
        ExpectCorner(vertices[i], volume.GetWorldBox().corners[i].x, volume.GetWorldBox().corners[i].y,
                     volume.GetWorldBox().corners[i].z);
    }
    EXPECT_EQ(vertices[4].y, -2.0f);
}

TEST(BoundingVolume, SetBoxSetsBothBoxesAndTheDebugMesh) {
    BoundingVolume volume;
    volume.SetBox(Cube(2.0f, 1.0f));
    EXPECT_EQ(volume.GetLocalBox().corners[0].x, 3.0f);
    EXPECT_EQ(volume.GetWorldBox().corners[1].x, -1.0f);
    EXPECT_EQ(volume.GetDebugMesh()->GetVertices()[0].x, 3.0f);
}

TEST(BoundingVolume, CopyHasItsOwnDebugMesh) {
    BoundingVolume volume;
    volume.Transform(Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f));
    BoundingVolume copy(volume);
    EXPECT_NE(copy.GetDebugMesh().Get(), volume.GetDebugMesh().Get());
    EXPECT_EQ(copy.GetWorldBox().corners[0].x, 6.0f);
    copy.UpdateDebugMesh();
    EXPECT_EQ(copy.GetDebugMesh()->GetVertices()[0].x, 6.0f);
    EXPECT_EQ(volume.GetDebugMesh()->GetVertices()[0].x, 0.0f);
}

}  // namespace
