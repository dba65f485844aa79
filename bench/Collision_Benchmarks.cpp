// The collision pass over many bullet-sized moving boxes in a 1024 x 768
// field, beside Box2D's broad phase.
//
// The fair pair is CollisionPass beside Box2DSweptPairs: Box2D's dynamic tree
// (the tree its broad phase keeps) is given the same swept rectangles the
// engine pairs by, with no velocity prediction, and reports every pair whose
// swept rectangles meet, as the engine's broad phase does. The setup of both
// checks that the two sides find the same number of pairs. Run them
// interleaved:
//   velmora_benchmarks --benchmark_filter='CollisionPass|Box2DSwept'
//     --benchmark_enable_random_interleaving=true --benchmark_repetitions=9
//
// Box2DBroadPhasePredicted is Box2D's broad phase as a game would run it,
// each box fattened by four times its motion: it reports many more pairs than
// touch, so it is no anchor for the pass, only a figure for that path.

#include <benchmark/benchmark.h>

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_Layer.h"
#include "Collision_Results.h"
#include "Core_Random.h"

namespace {

constexpr float kFieldWidth = 1024.0f;
constexpr float kFieldHeight = 768.0f;
constexpr float kHalfSize = 2.0f;
// Frames of both sides compared before timing.
constexpr int kCheckedFrames = 3;

struct Bullet {
    float x;
    float y;
    float vx;
    float vy;
};

float RandomIn(float low, float high) {
    return low + (high - low) * static_cast<float>(Core::Rand()) / static_cast<float>(Core::kRandMax);
}

std::vector<Bullet> MakeBullets(int count) {
    Core::SeedRand(1234);
    std::vector<Bullet> bullets;
    for (int i = 0; i < count; ++i)
        bullets.push_back(Bullet{RandomIn(kHalfSize, kFieldWidth - kHalfSize), RandomIn(kHalfSize, kFieldHeight - kHalfSize),
                                 RandomIn(-6.0f, 6.0f), RandomIn(-6.0f, 6.0f)});
    return bullets;
}

// One frame of motion, bouncing off the field's walls.
void Advance(Bullet& bullet) {
    bullet.x += bullet.vx;
    bullet.y += bullet.vy;
    if (bullet.x < kHalfSize || bullet.x > kFieldWidth - kHalfSize) {
        bullet.vx = -bullet.vx;
        bullet.x += 2.0f * bullet.vx;
    }
    if (bullet.y < kHalfSize || bullet.y > kFieldHeight - kHalfSize) {
        bullet.vy = -bullet.vy;
        bullet.y += 2.0f * bullet.vy;
    }
}

// ---- The engine's side ------------------------------------------------------------

// Every bullet a bounding-rectangle object of one layer whose grid has
// 64-unit cells.
class EngineField {
public:
    explicit EngineField(int count) : bullets(MakeBullets(count)) {
        auto* animation = new Collision2D::CollisionAnimation();
        actor->AddCollisionAnimation(animation);
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::QwRect(kHalfSize, -kHalfSize, kHalfSize, -kHalfSize), true);
        animation->AddCollisionFrame(frame);

        engine->AddLayer();
        engine->SetLayerGrid(0, Math::Point2D(0.0f, 0.0f), static_cast<int32_t>(kFieldWidth),
                             static_cast<int32_t>(kFieldHeight), 64);
        for (const Bullet& bullet : bullets) {
            auto* object = new Collision2D::DynamicObject();
            object->AddCollisionData(actor, 0, 0);
            object->SetCanCollid(0, true);
            const Collision2D::ObjectId id = engine->AddObject(object, 0, Math::Point2D(bullet.x, bullet.y));
            engine->SetObjectOldPosition(id, Math::Point2D(bullet.x, bullet.y));
            ids.push_back(id);
        }
        engine->Update(1.0f / 60.0f);
    }
    ~EngineField() {
        // The objects refer to the actor: they go first.
        delete engine;
        Collision2D::DeleteCollisionActor(actor);
    }
    EngineField(const EngineField&) = delete;
    EngineField& operator=(const EngineField&) = delete;

    void Frame() {
        for (size_t i = 0; i < bullets.size(); ++i) {
            Advance(bullets[i]);
            engine->SetObjectPosition(ids[i], Math::Point2D(bullets[i].x, bullets[i].y));
        }
        engine->Update(1.0f / 60.0f);
    }

    // Pairs of the last pass whose swept rectangles meet: the broad phase's.
    int64_t CandidatePairs() const {
        int64_t pairs = 0;
        for (Collision2D::ObjectId id : ids)
            pairs += engine->GetDynamicObject(id)->GetCandidates().GetCount();
        return pairs;
    }
    // Pairs of the last pass that touched; each gives both a record.
    int64_t TouchingPairs() const {
        int64_t hits = 0;
        for (Collision2D::ObjectId id : ids)
            hits += engine->GetObjectCollisionResults(id)->rectangleHits.GetCurrentNumber();
        return hits / 2;
    }

private:
    std::vector<Bullet> bullets;
    Collision2D::CollisionActor* actor = new Collision2D::CollisionActor();
    Collision2D::CollisionEngine* engine = new Collision2D::CollisionEngine();
    std::vector<Collision2D::ObjectId> ids;
};

// ---- Box2D's side ------------------------------------------------------------------

// The box a bullet sweeps from where it was to where it is.
b2AABB SweptBox(const Bullet& before, const Bullet& after) {
    b2AABB box;
    box.lowerBound.Set(std::min(before.x, after.x) - kHalfSize, std::min(before.y, after.y) - kHalfSize);
    box.upperBound.Set(std::max(before.x, after.x) + kHalfSize, std::max(before.y, after.y) + kHalfSize);
    return box;
}

// Box2D's dynamic tree holding every bullet's swept box, moved without
// prediction (its fat boxes keep only the tree's own small margin), queried
// with each swept box and keeping the pairs whose swept boxes meet, each once.
class Box2DSweptField {
public:
    explicit Box2DSweptField(int count) : bullets(MakeBullets(count)) {
        for (size_t i = 0; i < bullets.size(); ++i) {
            boxes.push_back(SweptBox(bullets[i], bullets[i]));
            proxies.push_back(tree.CreateProxy(boxes[i], reinterpret_cast<void*>(static_cast<uintptr_t>(i))));
        }
    }

    void Frame() {
        for (size_t i = 0; i < bullets.size(); ++i) {
            const Bullet before = bullets[i];
            Advance(bullets[i]);
            boxes[i] = SweptBox(before, bullets[i]);
            tree.MoveProxy(proxies[i], boxes[i], b2Vec2(0.0f, 0.0f));
        }
        pairs.clear();
        for (size_t i = 0; i < bullets.size(); ++i) {
            query.self = i;
            tree.Query(&query, boxes[i]);
        }
        pairCount = static_cast<int64_t>(pairs.size());
    }

    int64_t CandidatePairs() const { return pairCount; }

private:
    struct Pair {
        size_t a;
        size_t b;
    };
    struct PairQuery {
        Box2DSweptField* field = nullptr;
        size_t self = 0;
        bool QueryCallback(int32 proxyId) {
            const auto other = reinterpret_cast<uintptr_t>(field->tree.GetUserData(proxyId));
            // Each pair once, from its lower bullet; the tree's boxes are fat,
            // the swept ones decide.
            if (other > self && b2TestOverlap(field->boxes[self], field->boxes[other]))
                field->pairs.push_back(Pair{self, other});
            return true;
        }
    };

    std::vector<Bullet> bullets;
    std::vector<b2AABB> boxes;
    std::vector<int32> proxies;
    b2DynamicTree tree;
    std::vector<Pair> pairs;
    PairQuery query{this, 0};
    int64_t pairCount = 0;
};

// Both sides find the same pairs in the first frames: the work compared is
// the same.
bool SamePairs(int count) {
    EngineField engine(count);
    Box2DSweptField box2d(count);
    for (int frame = 0; frame < kCheckedFrames; ++frame) {
        engine.Frame();
        box2d.Frame();
        if (engine.CandidatePairs() != box2d.CandidatePairs())
            return false;
    }
    return true;
}

void CollisionPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (!SamePairs(count)) {
        state.SkipWithError("the engine and Box2D found different pairs");
        return;
    }
    EngineField field(count);
    for (auto _ : state)
        field.Frame();
    state.counters["pairs"] = static_cast<double>(field.CandidatePairs());
    state.counters["touching"] = static_cast<double>(field.TouchingPairs());
}
BENCHMARK(CollisionPass)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void Box2DSweptPairs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (!SamePairs(count)) {
        state.SkipWithError("the engine and Box2D found different pairs");
        return;
    }
    Box2DSweptField field(count);
    for (auto _ : state)
        field.Frame();
    state.counters["pairs"] = static_cast<double>(field.CandidatePairs());
}
BENCHMARK(Box2DSweptPairs)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- Box2D's broad phase with its prediction -------------------------------------------

struct PairCounter {
    int64_t pairs = 0;
    void AddPair(void*, void*) { ++pairs; }
};

b2AABB BoxAt(const Bullet& bullet) {
    b2AABB box;
    box.lowerBound.Set(bullet.x - kHalfSize, bullet.y - kHalfSize);
    box.upperBound.Set(bullet.x + kHalfSize, bullet.y + kHalfSize);
    return box;
}

void Box2DBroadPhasePredicted(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Bullet> bullets = MakeBullets(count);
    b2BroadPhase broadPhase;
    std::vector<int32> proxies;
    for (Bullet& bullet : bullets)
        proxies.push_back(broadPhase.CreateProxy(BoxAt(bullet), &bullet));
    PairCounter counter;
    broadPhase.UpdatePairs(&counter);
    counter.pairs = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < bullets.size(); ++i) {
            Advance(bullets[i]);
            broadPhase.MoveProxy(proxies[i], BoxAt(bullets[i]), b2Vec2(bullets[i].vx, bullets[i].vy));
        }
        broadPhase.UpdatePairs(&counter);
    }
    state.counters["pairs/frame"] =
        benchmark::Counter(static_cast<double>(counter.pairs) / static_cast<double>(state.iterations()));
}
BENCHMARK(Box2DBroadPhasePredicted)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
