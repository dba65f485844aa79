#pragma once
// A game object's collision results of the last collision pass, with the
// typed questions the game's classes ask of them. Every answer is empty when
// the object has no dynamic collision object.

#include <cstdint>

#include "Collision_ObjectId.h"
#include "Collision_Results.h"

namespace Quarrow {

class GameObject;

class CollisionQuery {
public:
    explicit CollisionQuery(Collision2D::CollisionResults* results = nullptr) : results(results) {}

    Collision2D::CollisionResults* GetResults() const { return results; }

    // Geometry hits (true) or bounding-rectangle hits (false).
    int32_t GetNumberOfCollidedSprites(bool geometry) const;
    // The game object owning the partner of that hit; null when the slot is
    // empty or the index is outside the used hits.
    GameObject* GetCollidedSprite(int32_t index, bool geometry) const;
    int32_t GetNumberOfCollidedCircles() const;
    int32_t GetNumberOfCollidedLineSegments() const;
    int32_t GetNumberOfCollidedTileMaps() const;

    // The records of the used hits; null outside them.
    const Collision2D::DGEO_C* GetSpriteHit(int32_t index) const;
    const Collision2D::BRECT_C* GetRectangleHit(int32_t index) const;
    const Collision2D::CIR_C* GetCircleHit(int32_t index) const;
    const Collision2D::LNS_C* GetLineSegmentHit(int32_t index) const;

    // The game object owning the dynamic object of a partner id; null when
    // there is none.
    static GameObject* FindPartner(Collision2D::ObjectId partnerId);

private:
    template <class Record>
    static const Record* UsedEntry(const Collision2D::RecordBuffer<Record>& buffer, int32_t index) {
        return index >= 0 && index < buffer.GetCurrentNumber() ? &buffer.GetEntry(index) : nullptr;
    }

    Collision2D::CollisionResults* results;
};

}  // namespace Quarrow
