#include "Physics_Engine.h"

namespace Physics2D {

void PhysicsEngine::Update(float) {}

void PhysicsEngine::PostCollisionUpdate(float) {
    if (contactListUpdate)
        contactListUpdate(this, contactListUpdateData);
}

void PhysicsEngine::Reset() {}

}  // namespace Physics2D
