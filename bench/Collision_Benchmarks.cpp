// The collision pass over many bullet-sized moving boxes in a 1024 x 768
// field, beside Box2D's broad phase moving the same boxes. Box2D fattens its
// boxes, so the pairs it reports are a superset of the pairs that touch.

#include <benchmark/benchmark.h>

#include <box2d/b2_broad_phase.h>

#include <vector>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_Layer.h"
#include "Core_Random.h"

namespace {

constexpr float kFieldWidth = 1024.0f;
constexpr float kFieldHeight = 768.0f;
constexpr float kHalfSize = 2.0f;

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

void CollisionPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Bullet> bullets = MakeBullets(count);

    Collision2D::CollisionActor* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    actor->AddCollisionAnimation(animation);
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::QwRect(kHalfSize, -kHalfSize, kHalfSize, -kHalfSize), true);
    animation->AddCollisionFrame(frame);

    {
        Collision2D::CollisionEngine engine;
        engine.AddLayer();
        engine.SetLayerGrid(0, Math::Point2D(0.0f, 0.0f), static_cast<int32_t>(kFieldWidth),
                            static_cast<int32_t>(kFieldHeight), 64);
        std::vector<Collision2D::ObjectId> ids;
        for (const Bullet& bullet : bullets) {
            auto* object = new Collision2D::DynamicObject();
            object->AddCollisionData(actor, 0, 0);
            object->SetCanCollid(0, true);
            const Collision2D::ObjectId id = engine.AddObject(object, 0, Math::Point2D(bullet.x, bullet.y));
            engine.SetObjectOldPosition(id, Math::Point2D(bullet.x, bullet.y));
            ids.push_back(id);
        }
        engine.Update(1.0f / 60.0f);

        int64_t hits = 0;
        for (auto _ : state) {
            for (size_t i = 0; i < bullets.size(); ++i) {
                Advance(bullets[i]);
                engine.SetObjectPosition(ids[i], Math::Point2D(bullets[i].x, bullets[i].y));
            }
            engine.Update(1.0f / 60.0f);
            for (Collision2D::ObjectId id : ids)
                hits += engine.GetObjectCollisionResults(id)->rectangleHits.GetCurrentNumber();
        }
        // Each touching pair gives both objects a record.
        state.counters["pairs/frame"] = benchmark::Counter(static_cast<double>(hits) / 2.0 /
                                                           static_cast<double>(state.iterations()));
    }
    Collision2D::DeleteCollisionActor(actor);
}
BENCHMARK(CollisionPass)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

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

void Box2DBroadPhase(benchmark::State& state) {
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
BENCHMARK(Box2DBroadPhase)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
