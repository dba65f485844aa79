// One frame of a level full of moving game objects with dynamic collision
// objects: the level and object passes (each object moves in its Update),
// the collision pass and the transform transfer. Beside it, the same objects
// moved through the collision engine alone.

#include <benchmark/benchmark.h>

#include <vector>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Core_Random.h"
#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_LevelFactory.h"

namespace {

constexpr float kFieldWidth = 1024.0f;
constexpr float kFieldHeight = 768.0f;
constexpr float kHalfSize = 2.0f;
constexpr float kDt = 1.0f / 60.0f;

// Each call takes the next value of the shared Core::Rand sequence, so the seed and the order of
// calls decide the result.
float RandomIn(float low, float high) {
    return low + (high - low) * static_cast<float>(Core::Rand()) / static_cast<float>(Core::kRandMax);
}

// Bounces about the field, one step per Update.
class Mover : public Quarrow::GameObject {
public:
    // Speeds are in field units per Update, at most about 6 on each axis. The start keeps half a
    // box away from each edge, so the whole box begins inside the field.
    Mover() : vx(RandomIn(-6.0f, 6.0f)), vy(RandomIn(-6.0f, 6.0f)) {
        SetPositionXY(RandomIn(kHalfSize, kFieldWidth - kHalfSize), RandomIn(kHalfSize, kFieldHeight - kHalfSize));
    }
    // The time step is ignored: a mover covers the same distance per call whatever kDt is.
    void Update(float) override {
        // The trial position only decides the bounce. With x = 1020 and vx = 5 it gives 1025, past
        // the limit of 1022, so vx becomes -5 and the mover goes to 1015 without ever leaving the
        // field.
        Math::Point2D next(GetPositionX() + vx, GetPositionY() + vy);
        if (next.x < kHalfSize || next.x > kFieldWidth - kHalfSize)
            vx = -vx;
        if (next.y < kHalfSize || next.y > kFieldHeight - kHalfSize)
            vy = -vy;
        // Must come before the move, which overwrites the current position.
        SetOldPosition(GetPosition());
        SetPositionXY(GetPositionX() + vx, GetPositionY() + vy);
    }
    float vx;
    float vy;
};

// Satisfies the Game constructor only; the level that is measured is built by hand in MovingLevel.
class EmptyFactory : public Quarrow::LevelFactory {
public:
    uint32_t GetLevelCount() override { return 1; }
    Quarrow::Level* CreateLevel(uint32_t) override { return new ("Quarrow_LevelBenchmarks", __LINE__) Quarrow::Level(); }
    bool GetLevelIndex(const std::string&, uint32_t&) override { return false; }
};

// Nests one frame in one animation in one actor, so animation 0, frame 0 is the only shape. The
// caller must free the result with DeleteCollisionActor.
Collision2D::CollisionActor* MakeActor() {
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    actor->AddCollisionAnimation(animation);
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::QwRect(kHalfSize, -kHalfSize, kHalfSize, -kHalfSize), true);
    animation->AddCollisionFrame(frame);
    return actor;
}

// A game for the engines, with a level of one layer holding the movers.
struct MovingLevel {
    explicit MovingLevel(int count) {
        Engine::ApplicationSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.fullScreen = false;
        game = new ("Quarrow_LevelBenchmarks", __LINE__) Quarrow::Game(new ("Quarrow_LevelBenchmarks", __LINE__) EmptyFactory(), settings, 0);
        actor = MakeActor();
        level = new ("Quarrow_LevelBenchmarks", __LINE__) Quarrow::Level();
        layer = new ("Quarrow_LevelBenchmarks", __LINE__) Quarrow::Layer(0.0f);
        layer->SetCollisionProperties(Math::Point2D(0.0f, 0.0f), static_cast<int32_t>(kFieldWidth),
                                      static_cast<int32_t>(kFieldHeight), 64);
        level->AddLayer(layer);
        // Seeding right before the movers are built starts each MovingLevel on the same random
        // sequence, so both benchmarks begin from comparable fields.
        Core::SeedRand(1234);
        for (int i = 0; i < count; ++i) {
            auto* mover = new ("Quarrow_LevelBenchmarks", __LINE__) Mover();
            auto* object = new Collision2D::DynamicObject();
            // All objects share this one actor, so it has to outlive them.
            object->AddCollisionData(actor, 0, 0);
            object->SetCanCollid(0, true);
            mover->AddCollision(object, layer->GetCollisionId());
            layer->AddGameObject(mover);
        }
        // One frame runs here, outside the timed loops, so that first-frame work is not measured.
        Frame();
    }
    // The level and layer references are dropped by hand because members are destroyed only after
    // this body, which would be after the game's shutdown. The shared actor goes last, once the
    // objects that use it have been ended.
    ~MovingLevel() {
        level->EndGameObjects();
        level->Unload();
        level = nullptr;
        layer = nullptr;
        game->Shutdown();
        game = nullptr;
        Collision2D::DeleteCollisionActor(actor);
    }
    // The level is never handed to the game, so its passes are driven here. Collision runs after
    // the movers have moved and therefore tests this frame's positions.
    void Frame() {
        level->Tick(kDt);
        level->PostUpdateObjects(kDt);
        level->PrePhysicsUpdateObjects(kDt);
        game->GetCollisionEngine()->Update(kDt);
        level->UpdateTransforms();
    }

    Core::SmartPointer<Quarrow::Game> game;
    Core::SmartPointer<Quarrow::Level> level;
    Core::SmartPointer<Quarrow::Layer> layer;
    Collision2D::CollisionActor* actor = nullptr;
};

void LevelFrameMovingObjects(benchmark::State& state) {
    MovingLevel moving(static_cast<int>(state.range(0)));
    for (auto _ : state)
        moving.Frame();
    // Gives the library the object count, against which Complexity() fits the growth in time.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LevelFrameMovingObjects)->Arg(170)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

// The same objects, moved and tested by the collision engine alone.
void CollisionPassMovingObjects(benchmark::State& state) {
    MovingLevel moving(static_cast<int>(state.range(0)));
    std::vector<Core::Object*> objects;
    moving.layer->CollectGameObjects(objects);
    Collision2D::CollisionEngine* engine = moving.game->GetCollisionEngine();
    // Positions are tracked here, index for index with objects, because the movers themselves stay
    // put in this benchmark; only their speeds change.
    std::vector<Math::Point2D> positions;
    for (Core::Object* object : objects)
        positions.push_back(static_cast<Mover*>(object)->GetPosition());
    for (auto _ : state) {
        for (size_t i = 0; i < objects.size(); ++i) {
            auto* mover = static_cast<Mover*>(objects[i]);
            // Repeats the bounce of Mover::Update; the two must stay alike for the benchmarks to
            // be comparable.
            Math::Point2D next(positions[i].x + mover->vx, positions[i].y + mover->vy);
            if (next.x < kHalfSize || next.x > kFieldWidth - kHalfSize)
                mover->vx = -mover->vx;
            if (next.y < kHalfSize || next.y > kFieldHeight - kHalfSize)
                mover->vy = -mover->vy;
            // The old position is passed on before the next line replaces it.
            engine->SetObjectOldPosition(mover->GetCollisionId(), positions[i]);
            positions[i] = Math::Point2D(positions[i].x + mover->vx, positions[i].y + mover->vy);
            engine->SetObjectPosition(mover->GetCollisionId(), positions[i]);
        }
        engine->Update(kDt);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CollisionPassMovingObjects)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
