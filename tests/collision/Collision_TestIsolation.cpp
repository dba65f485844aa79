// The collision classes keep process-wide counters (layer indices, static and
// tile-map ids) that the collision engine resets with its layers. CTest runs
// every case in a fresh process; this listener gives each case the same fresh
// counters when the whole program runs in one process, so no case depends on
// what ran before it. Cases about the counters set them up themselves.

#include <gtest/gtest.h>

#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Collision_TileMap.h"

namespace {

class FreshCollisionCounters : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Collision2D::CollisionLayer::ResetLayerCounter();
        Collision2D::StaticCollisionCircle::ResetIdCounter();
        Collision2D::StaticCollisionLineSegment::ResetIdCounter();
        Collision2D::TileMap::ResetIdCounter();
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshCollisionCounters);
    return true;
}();

}  // namespace
