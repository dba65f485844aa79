// A steady scene allocates nothing per step. Every allocation of this test
// program goes through the counting operator new below.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Physics_JointAngularMotor.h"
#include "Physics_JointNail.h"
#include "Physics_TestSupport.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
// The blocks come from malloc above, which GCC cannot see from here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

using Core::SmartPointer;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

void NoContacts(PhysicsEngine*, void*) {}

TEST(SteadyScene, StepsAllocateNothing) {
    PhysicsTest::SettingsGuard settings;
    PhysicsEngine engine;
    engine.SetContactListUpdate(&NoContacts);
    uint32_t previous = 0;
    for (int link = 0; link < 20; ++link) {
        SmartPointer<RigidBody> body = PhysicsTest::MakeBody(1.0f, 0.1f, Math::Point2D(), link % 3);
        const Math::Point2D top(0.0f, -static_cast<float>(link));
        body->SetPosition(Math::Point2D(0.0f, -static_cast<float>(link) - 1.0f));
        body->AddForce(new Physics2D::GravityForce());
        body->AddForce(new Physics2D::DragForce(0.01f, 0.01f));
        const uint32_t index = engine.AddRigidBody(body);
        engine.AddJoint(index, previous,
                        new Physics2D::JointNail(top, top, Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 10.0f, 0.2f));
        previous = index;
    }
    engine.AddJoint(1, 2, new Physics2D::JointAngularMotor(1.0f, 5.0f));
    // The arrays grow in the first passes; the limit rows may come and go.
    for (int frame = 0; frame < 120; ++frame) {
        engine.Update(1.0f / 60.0f);
        engine.PostCollisionUpdate(1.0f / 60.0f);
    }
    const long before = allocations.load();
    for (int frame = 0; frame < 60; ++frame) {
        engine.Update(1.0f / 60.0f);
        engine.PostCollisionUpdate(1.0f / 60.0f);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
