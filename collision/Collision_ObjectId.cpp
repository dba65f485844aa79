/*
 * Packs and splits object identifiers with shifts and masks, and streams an object's kind.
 */
#include "Collision_ObjectId.h"

#include "Core_File.h"

namespace Collision2D {

ObjectId MakeObjectId(uint32_t index, uint8_t layerIndex, uint8_t z) {
    // Index 9536, layer 1 and z 2 give 0x01022540.
    return index | (static_cast<uint32_t>(layerIndex) << 24) | (static_cast<uint32_t>(z) << 16);
}

void SplitObjectId(ObjectId id, uint32_t& index, uint8_t& layerIndex, uint8_t& z) {
    index = id & 0xFFFFu;
    // The narrowing cast drops the layer bits still above the group.
    z = static_cast<uint8_t>(id >> 16);
    layerIndex = static_cast<uint8_t>(id >> 24);
}

void MainCollisionObject::Save(Core::File& file) const { file << kind; }

void MainCollisionObject::Load(Core::File& file) {
    file >> kind;
    // Not in the stream, so it must be set again after loading.
    gameObject = nullptr;
}

}  // namespace Collision2D
