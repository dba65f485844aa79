#pragma once
// The 2D physics world. This build holds no bodies: a frame only hands the
// owner its contact-list update.

#include "Core_Object.h"

namespace Physics2D {

class PhysicsEngine;

// Refills the engine's contact list from the frame's collision results.
using ContactListUpdate = void (*)(PhysicsEngine* engine, void* data);

class PhysicsEngine : public Core::Object {
public:
    PhysicsEngine() = default;

    void SetContactListUpdate(ContactListUpdate callback) { contactListUpdate = callback; }
    void SetContactListUpdateData(void* data) { contactListUpdateData = data; }

    // The velocity pass, before the collision pass.
    void Update(float dt);
    // The position pass, after it: asks the owner for the contacts first.
    void PostCollisionUpdate(float dt);
    // Every body, joint, contact and force goes.
    void Reset();

private:
    ContactListUpdate contactListUpdate = nullptr;
    void* contactListUpdateData = nullptr;
};

}  // namespace Physics2D
