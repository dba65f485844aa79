/*
 * Answers questions about one object's hits from the result buffers handed to it, which it neither
 * owns nor copies. Without results, counts are 0 and records null. An index is checked against the
 * used part of its buffer, and a hit's partner ID is turned into a game object through the running
 * game's collision engine.
 */
#include "Quarrow_CollisionQuery.h"

#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Quarrow_Game.h"

namespace Quarrow {

int32_t CollisionQuery::GetNumberOfCollidedSprites(bool geometry) const {
    if (!results)
        return 0;
    return geometry ? results->geometryHits.GetCurrentNumber() : results->rectangleHits.GetCurrentNumber();
}

GameObject* CollisionQuery::GetCollidedSprite(int32_t index, bool geometry) const {
    if (!results)
        return nullptr;
    // Geometry and rectangle hits are numbered separately, so an index belongs with the count
    // asked for with the same flag.
    if (geometry) {
        const Collision2D::DGEO_C* hit = GetSpriteHit(index);
        return hit ? FindPartner(static_cast<Collision2D::ObjectId>(hit->id)) : nullptr;
    }
    const Collision2D::BRECT_C* hit = GetRectangleHit(index);
    return hit ? FindPartner(static_cast<Collision2D::ObjectId>(hit->id)) : nullptr;
}

int32_t CollisionQuery::GetNumberOfCollidedCircles() const {
    return results ? results->circleHits.GetCurrentNumber() : 0;
}

int32_t CollisionQuery::GetNumberOfCollidedLineSegments() const {
    return results ? results->lineSegmentHits.GetCurrentNumber() : 0;
}

int32_t CollisionQuery::GetNumberOfCollidedTileMaps() const {
    return results ? results->tileMapHits.GetCurrentNumber() : 0;
}

const Collision2D::DGEO_C* CollisionQuery::GetSpriteHit(int32_t index) const {
    return results ? UsedEntry(results->geometryHits, index) : nullptr;
}

const Collision2D::BRECT_C* CollisionQuery::GetRectangleHit(int32_t index) const {
    return results ? UsedEntry(results->rectangleHits, index) : nullptr;
}

const Collision2D::CIR_C* CollisionQuery::GetCircleHit(int32_t index) const {
    return results ? UsedEntry(results->circleHits, index) : nullptr;
}

const Collision2D::LNS_C* CollisionQuery::GetLineSegmentHit(int32_t index) const {
    return results ? UsedEntry(results->lineSegmentHits, index) : nullptr;
}

// The partner is looked up at the time of the call, not stored with the hit, so an ID whose
// dynamic object is not found gives null.
GameObject* CollisionQuery::FindPartner(Collision2D::ObjectId partnerId) {
    Game* game = Game::GetInstance();
    if (!game)
        return nullptr;
    Collision2D::DynamicObject* partner = game->GetCollisionEngine()->GetDynamicObject(partnerId);
    return partner ? partner->GetGameObject() : nullptr;
}

}  // namespace Quarrow
