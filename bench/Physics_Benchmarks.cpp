// A chain of N equal bodies hanging from the world under gravity, each
// pinned to the one above, stepped at 60 Hz with 10 velocity iterations:
// the engine's nails against the same chain of revolute joints in Box2D
// 2.4.1 (which keeps its 3 position iterations; sleeping off).

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>

#include "Physics_Engine.h"
#include "Physics_JointNail.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.25f;
constexpr float kMass = 1.0f;
// A disc's inertia about its centre.
constexpr float kInertia = 0.5f * kMass * kRadius * kRadius;
constexpr float kGravity = 9.8f;

void PhysicsJointChainStep(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    const float savedScale = Physics2D::PhysicsEngine::scale;
    Physics2D::PhysicsEngine::scale = 1.0f;
    Core::SmartPointer<Physics2D::PhysicsEngine> engine(new Physics2D::PhysicsEngine());
    engine->SetAccuracy(10);
    uint32_t above = 0;
    for (int link = 0; link < links; ++link) {
        Core::SmartPointer<Physics2D::RigidBody> body(new Physics2D::RigidBody(
            Physics2D::MassProperties(kMass, kInertia, Math::Point2D()), Physics2D::RigidBody::kEuler, nullptr,
            nullptr, nullptr));
        body->SetPosition(Math::Point2D(0.0f, -static_cast<float>(link + 1)));
        body->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), kGravity));
        const uint32_t index = engine->AddRigidBody(body);
        const Math::Point2D pin(0.0f, -static_cast<float>(link));
        // An angle limit beyond a turn: no limit row.
        engine->AddJoint(index, above,
                         new Physics2D::JointNail(pin, pin, Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 400.0f, 0.2f));
        above = index;
    }
    for (auto _ : state) {
        engine->Update(kStep);
        engine->PostCollisionUpdate(kStep);
    }
    state.SetItemsProcessed(state.iterations());
    Physics2D::PhysicsEngine::scale = savedScale;
}
BENCHMARK(PhysicsJointChainStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void Box2DJointChainStep(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -kGravity));
    world->SetAllowSleeping(false);
    b2BodyDef groundDefinition;
    b2Body* above = world->CreateBody(&groundDefinition);

    b2CircleShape disc;
    disc.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &disc;
    fixture.density = kMass / (b2_pi * kRadius * kRadius);
    for (int link = 0; link < links; ++link) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position.Set(0.0f, -static_cast<float>(link + 1));
        b2Body* body = world->CreateBody(&definition);
        body->CreateFixture(&fixture);
        b2RevoluteJointDef joint;
        joint.Initialize(above, body, b2Vec2(0.0f, -static_cast<float>(link)));
        world->CreateJoint(&joint);
        above = body;
    }
    for (auto _ : state)
        world->Step(kStep, 10, 3);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Box2DJointChainStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
