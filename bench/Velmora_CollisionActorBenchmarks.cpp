// What every level change pays for the collision actors: the game frees the
// last set and the factory builds all 93 again from their table. Beside it,
// the same actor, animation, frame and shape objects allocated and freed
// empty, the floor that any rebuild from scratch pays.

#include <benchmark/benchmark.h>

#include <vector>

#include "Collision_Actor.h"
#include "Quarrow_Game.h"
#include "Velmora_CollisionActorTable.h"
#include "Velmora_MyLevelFactory.h"

namespace {

// A small game for the factory to hand its actors to; no level is built.
struct ActorGame {
    ActorGame() {
        Engine::ApplicationSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.fullScreen = false;
        factory = new ("Velmora_CollisionActorBenchmarks", __LINE__) MyLevelFactory();
        // The game receives the factory at construction, so the factory has to exist first. The
        // plain pointer stays in this struct so that a benchmark can call CreateCollisionActors
        // directly; nothing here deletes it.
        game = new ("Velmora_CollisionActorBenchmarks", __LINE__) Quarrow::Game(factory, settings, 0);
    }
    ~ActorGame() {
        // Shutdown needs the game still held, so the reference is dropped only afterwards.
        game->Shutdown();
        game = nullptr;
    }

    MyLevelFactory* factory = nullptr;
    Core::SmartPointer<Quarrow::Game> game;
};

// Totals worked out from the table rows, not from live objects, so both benchmarks report the same
// figures.
struct ObjectCounts {
    int64_t objects = 0;   // actors, animations and frames
    int64_t elements = 0;  // circles and segments
};

// Walks the table once. An actor with a single animation of 4 frames, 2 segments and 1 circle
// gives 1 + 1 + 4 = 6 objects and 4 * (2 + 1) = 12 elements, because each frame has its own set of
// shapes.
ObjectCounts CountObjects() {
    ObjectCounts counts;
    for (const CollisionActorRow& row : CollisionActorRows()) {
        ++counts.objects;
        for (const ActorAnimationRow& animation : row.Animations()) {
            counts.objects += 1 + animation.frames;
            counts.elements += animation.frames * static_cast<int64_t>(animation.segments.size() +
                                                                        animation.circles.size());
        }
    }
    return counts;
}

void ReportCounts(benchmark::State& state, const ObjectCounts& counts) {
    state.counters["objects"] = static_cast<double>(counts.objects);
    state.counters["elements"] = static_cast<double>(counts.elements);
    // The counts cover one iteration, so they are multiplied by the iterations to give a rate of
    // objects and elements per second.
    state.SetItemsProcessed(state.iterations() * (counts.objects + counts.elements));
}

void CollisionActorsRebuild(benchmark::State& state) {
    ActorGame actorGame;
    // An untimed first build, so that the first timed free has a full set to release, like every
    // later one.
    actorGame.factory->CreateCollisionActors();
    for (auto _ : state) {
        // Freeing comes before building, so each iteration times one release and one build, and a
        // complete set is left standing when the loop ends.
        actorGame.game->FreeCollisionAssets();
        actorGame.factory->CreateCollisionActors();
        benchmark::DoNotOptimize(actorGame.factory->collisionActors[0]);
    }
    ReportCounts(state, CountObjects());
}
BENCHMARK(CollisionActorsRebuild)->Unit(benchmark::kMicrosecond);

// Every object the rebuild makes, made and deleted without filling anything.
void CollisionActorsAllocOnly(benchmark::State& state) {
    const ObjectCounts counts = CountObjects();
    // Declared outside the loop so that their capacity survives from one iteration to the next;
    // only the early push_backs pay for growth.
    std::vector<Collision2D::CollisionActor*> actors;
    std::vector<Collision2D::CollisionAnimation*> animations;
    std::vector<Collision2D::CollisionFrame*> frames;
    std::vector<Collision2D::DynamicCollisionLineSegment*> segments;
    std::vector<Collision2D::DynamicCollisionCircle*> circles;
    for (auto _ : state) {
        // The nesting has to match CountObjects, or the reported counts would no longer describe
        // what is allocated here.
        for (const CollisionActorRow& row : CollisionActorRows()) {
            actors.push_back(new ("Velmora_CollisionActorBenchmarks", __LINE__) Collision2D::CollisionActor());
            for (const ActorAnimationRow& animation : row.Animations()) {
                animations.push_back(new ("Velmora_CollisionActorBenchmarks", __LINE__)
                                         Collision2D::CollisionAnimation());
                for (int32_t frame = 0; frame < animation.frames; ++frame) {
                    frames.push_back(new ("Velmora_CollisionActorBenchmarks", __LINE__) Collision2D::CollisionFrame());
                    for (size_t s = 0; s < animation.segments.size(); ++s)
                        segments.push_back(new ("Velmora_CollisionActorBenchmarks", __LINE__)
                                               Collision2D::DynamicCollisionLineSegment());
                    for (size_t c = 0; c < animation.circles.size(); ++c)
                        circles.push_back(new ("Velmora_CollisionActorBenchmarks", __LINE__)
                                              Collision2D::DynamicCollisionCircle());
                }
            }
        }
        benchmark::DoNotOptimize(actors.data());
        // The objects were never linked to one another, so each is deleted through its own list,
        // shapes first and actors last.
        for (auto* circle : circles)
            delete circle;
        for (auto* segment : segments)
            delete segment;
        for (auto* frame : frames)
            delete frame;
        for (auto* animation : animations)
            delete animation;
        for (auto* actor : actors)
            delete actor;
        // The pointers are dangling by now; without clearing, the next iteration would delete them
        // a second time.
        actors.clear();
        animations.clear();
        frames.clear();
        segments.clear();
        circles.clear();
    }
    ReportCounts(state, counts);
}
BENCHMARK(CollisionActorsAllocOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
