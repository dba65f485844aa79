#pragma once
// Object identifiers and the common part of every object a collision layer
// stores.
//
// An ObjectId packs, from the low bits up: bits 0-15 the kind's base plus the
// object's slot in its layer's table of that kind, bits 16-23 the object's
// collision group when the identifier was made, bits 24-31 the layer index.
// Lookups use only the layer and bits 0-15, so an identifier outlives a change
// of group (and then still shows the old one).
//
// Stream form of the common part: int32 kind (the game object is not stored).

#include <cstdint>

namespace Core {
class File;
}

namespace Quarrow {
class GameObject;
}

namespace Collision2D {

using ObjectId = uint32_t;

// Kinds of stored objects; 1, 4 and 5 have no class.
enum CollisionKind : int32_t {
    kUnsetKind = -1,
    kDynamicObjectKind = 0,
    kStaticCircleKind = 2,
    kStaticLineSegmentKind = 3,
    kTileMapKind = 6,
};

// Bases of bits 0-15 per kind. Slot 0 is never used, so a base itself names
// no object; 6535 to 8534 are reserved.
enum ObjectIdBase : uint32_t {
    kStaticCircleBase = 535,
    kStaticLineSegmentBase = 3535,
    kTileMapBase = 8535,
    kDynamicObjectBase = 9535,
};

// The index already holds the kind's base and must be below 65536: a larger
// one would spill into the group bits.
ObjectId MakeObjectId(uint32_t index, uint8_t layerIndex, uint8_t z);
void SplitObjectId(ObjectId id, uint32_t& index, uint8_t& layerIndex, uint8_t& z);

class MainCollisionObject {
public:
    MainCollisionObject() = default;
    explicit MainCollisionObject(int32_t kind) : kind(kind) {}

    int32_t GetKind() const { return kind; }
    Quarrow::GameObject* GetGameObject() const { return gameObject; }
    void SetGameObject(Quarrow::GameObject* object) { gameObject = object; }

    void Save(Core::File& file) const;
    // Reads the kind; the game object becomes null.
    void Load(Core::File& file);

protected:
    int32_t kind = kUnsetKind;
    // The framework's game object that owns the collision object; not owned.
    Quarrow::GameObject* gameObject = nullptr;
};

}  // namespace Collision2D
