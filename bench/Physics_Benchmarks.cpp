// A chain of N equal bodies hanging from the world under gravity, each
// pinned to the one above, stepped at 60 Hz with 10 velocity iterations:
// the engine's nails beside the same chain of revolute joints in Box2D 2.4.1.
//
// The two chain benchmarks do the same work. Neither side has shapes: the
// Box2D bodies get their mass and inertia by hand, so its step has no broad
// phase. Box2D runs no position iterations: the engine's position pass only
// takes joints that reach a touching body, and nothing touches. Its warm
// starting is off, as the engine's solver starts every pass from zero, and
// continuous collision is off, as there is nothing to collide. Neither side
// corrects drift in the velocity pass (the engine's error reduction is 0),
// so both chains fall alike; the setup checks that they do.
//
// Box2DJointChainStepWithDiscs is Box2D's full step as its users run it:
// disc shapes, warm starting and 3 position iterations.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>

#include "Physics_Engine.h"
#include "Physics_JointNail.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kVelocityIterations = 10;
constexpr float kRadius = 0.25f;
constexpr float kMass = 1.0f;
// A disc's inertia about its centre.
constexpr float kInertia = 0.5f * kMass * kRadius * kRadius;
constexpr float kGravity = 9.8f;
// The steps both chains take before their ends are compared, and how far
// apart the ends may be then, as a share of how far the end fell.
constexpr int kCheckSteps = 30;
constexpr float kEndTolerance = 0.01f;

// The engine's chain; the world scale is 1 while it lives.
class EngineChain {
public:
    explicit EngineChain(int links) : savedScale(Physics2D::PhysicsEngine::scale) {
        Physics2D::PhysicsEngine::scale = 1.0f;
        engine = new Physics2D::PhysicsEngine();
        engine->SetAccuracy(kVelocityIterations);
        uint32_t above = 0;
        for (int link = 0; link < links; ++link) {
            Core::SmartPointer<Physics2D::RigidBody> body(
                new Physics2D::RigidBody(Physics2D::MassProperties(kMass, kInertia, Math::Point2D()),
                                         Physics2D::RigidBody::kEuler, nullptr, nullptr, nullptr));
            body->SetPosition(Math::Point2D(0.0f, -static_cast<float>(link + 1)));
            body->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), kGravity));
            last = engine->AddRigidBody(body);
            const Math::Point2D pin(0.0f, -static_cast<float>(link));
            // An angle limit beyond a turn: no limit row.
            engine->AddJoint(last, above,
                             new Physics2D::JointNail(pin, pin, Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 400.0f, 0.0f));
            above = last;
        }
    }
    ~EngineChain() {
        engine = nullptr;
        Physics2D::PhysicsEngine::scale = savedScale;
    }

    void Step() {
        engine->Update(kStep);
        engine->PostCollisionUpdate(kStep);
    }
    float EndHeight() const { return engine->GetRigidBody(last)->GetPosition().y; }

private:
    float savedScale;
    Core::SmartPointer<Physics2D::PhysicsEngine> engine;
    uint32_t last = 0;
};

// The same chain in Box2D, with or without disc shapes.
class Box2DChain {
public:
    Box2DChain(int links, bool discs) : world(b2Vec2(0.0f, -kGravity)) {
        world.SetAllowSleeping(false);
        b2BodyDef groundDefinition;
        b2Body* above = world.CreateBody(&groundDefinition);
        b2CircleShape disc;
        disc.m_radius = kRadius;
        b2FixtureDef fixture;
        fixture.shape = &disc;
        fixture.density = kMass / (b2_pi * kRadius * kRadius);
        b2MassData mass;
        mass.mass = kMass;
        mass.center.SetZero();
        mass.I = kInertia;
        for (int link = 0; link < links; ++link) {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position.Set(0.0f, -static_cast<float>(link + 1));
            b2Body* body = world.CreateBody(&definition);
            if (discs)
                body->CreateFixture(&fixture);
            else
                body->SetMassData(&mass);
            b2RevoluteJointDef joint;
            joint.Initialize(above, body, b2Vec2(0.0f, -static_cast<float>(link)));
            world.CreateJoint(&joint);
            above = body;
        }
        last = above;
    }

    b2World world;
    b2Body* last = nullptr;
};

// The engine's work: no warm start, no continuous collision, no position
// iterations.
void MatchEngine(Box2DChain& chain) {
    chain.world.SetWarmStarting(false);
    chain.world.SetContinuousPhysics(false);
}

void StepMatched(Box2DChain& chain) { chain.world.Step(kStep, kVelocityIterations, 0); }

// Both chains take the same steps from the same start; their ends must be
// close, or the two benchmarks do not do the same work.
bool ChainsAgree(int links, std::string& why) {
    EngineChain engine(links);
    Box2DChain box2d(links, false);
    MatchEngine(box2d);
    const float start = engine.EndHeight();
    for (int step = 0; step < kCheckSteps; ++step) {
        engine.Step();
        StepMatched(box2d);
    }
    const float engineEnd = engine.EndHeight();
    const float box2dEnd = box2d.last->GetPosition().y;
    const float fall = start - box2dEnd;
    if (std::isfinite(engineEnd) && std::isfinite(box2dEnd) && fall > 0.0f &&
        std::fabs(engineEnd - box2dEnd) <= kEndTolerance * fall)
        return true;
    why = "after " + std::to_string(kCheckSteps) + " steps the chain ends at " + std::to_string(engineEnd) +
          " in the engine and " + std::to_string(box2dEnd) + " in Box2D";
    return false;
}

void PhysicsJointChainStep(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    std::string why;
    if (!ChainsAgree(links, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    EngineChain chain(links);
    for (auto _ : state)
        chain.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PhysicsJointChainStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void Box2DJointChainStep(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    std::string why;
    if (!ChainsAgree(links, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Box2DChain chain(links, false);
    MatchEngine(chain);
    for (auto _ : state)
        StepMatched(chain);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Box2DJointChainStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void Box2DJointChainStepWithDiscs(benchmark::State& state) {
    Box2DChain chain(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        chain.world.Step(kStep, kVelocityIterations, 3);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Box2DJointChainStepWithDiscs)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
