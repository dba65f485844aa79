// The game's contact generation: every rigid body's object turns its hits of
// the last collision pass into physics contacts, one per contact point, each
// first offered to the game's OnPhysicsContact. Geometry hits with another
// object pair the two bodies (or, one-way, the body and the static body);
// hits on static circles and line segments pair the body with the static
// body. Rectangle and tile-map hits make no contacts.

#include <algorithm>

#include "Physics_Engine.h"
#include "Quarrow_Game.h"
#include "Quarrow_GameObject.h"

namespace Quarrow {

namespace {

constexpr float kDefaultRestitution = 0.3f;
constexpr float kDefaultFriction = 0.5f;

// The contact points a record holds, never more than its four.
int32_t PointCount(const Collision2D::ContactRecord& record) {
    return std::clamp(record.numberOfIntersectedPoints, 0, 4);
}

class ContactGenerator {
public:
    ContactGenerator(Physics2D::PhysicsEngine& engine, Game& game) : engine(engine), game(game) {}

    void AddContactsOf(GameObject& a) {
        const Collision2D::CollisionResults* results = a.GetCollisionQuery().GetResults();
        if (!results || a.GetPhysicsId() == 0)
            return;
        for (int32_t i = 0; i < results->geometryHits.GetCurrentNumber(); ++i)
            AddGeometryHit(a, results->geometryHits.GetEntry(i));
        for (int32_t i = 0; i < results->circleHits.GetCurrentNumber(); ++i)
            AddStaticHit(a, results->circleHits.GetEntry(i));
        for (int32_t i = 0; i < results->lineSegmentHits.GetCurrentNumber(); ++i)
            AddStaticHit(a, results->lineSegmentHits.GetEntry(i));
    }

private:
    void AddGeometryHit(GameObject& a, const Collision2D::DGEO_C& hit) {
        GameObject* b = CollisionQuery::FindPartner(static_cast<Collision2D::ObjectId>(hit.id));
        if (!b)
            return;
        const Math::Point2D anchorB = PartnerAnchor(a, *b);
        for (int32_t i = 0; i < hit.lineSegments.GetCurrentNumber(); ++i)
            AddPairContacts(a, b, hit, hit.lineSegments.GetEntry(i), anchorB);
        for (int32_t i = 0; i < hit.circles.GetCurrentNumber(); ++i)
            AddPairContacts(a, b, hit, hit.circles.GetEntry(i), anchorB);
    }

    // B's place at the contact: where B's own record of hitting A says it
    // was (the last such record), else its position.
    static Math::Point2D PartnerAnchor(const GameObject& a, const GameObject& b) {
        Math::Point2D anchor = b.GetPosition();
        const Collision2D::CollisionResults* results = b.GetCollisionQuery().GetResults();
        for (int32_t i = 0; results && i < results->geometryHits.GetCurrentNumber(); ++i) {
            const Collision2D::DGEO_C& hit = results->geometryHits.GetEntry(i);
            if (CollisionQuery::FindPartner(static_cast<Collision2D::ObjectId>(hit.id)) == &a)
                anchor = hit.contactPosition;
        }
        return anchor;
    }

    void AddPairContacts(GameObject& a, GameObject* b, const Collision2D::DGEO_C& hit,
                         const Collision2D::ContactRecord& part, const Math::Point2D& anchorB) {
        for (int32_t j = 0; j < PointCount(part); ++j) {
            float restitution = kDefaultRestitution;
            float friction = kDefaultFriction;
            if (!Ask(a, b, restitution, friction))
                continue;
            const uint32_t bodyB = game.IsOneWayContact() ? 0 : b->GetPhysicsId();
            Add(a.GetPhysicsId(), bodyB,
                Core::SmartPointer<Physics2D::Contact>(new ("Quarrow_Game", __LINE__) Physics2D::Contact(
                    part.contactPoint[j], part.normal[j], hit.contactPosition, anchorB, part.penetrationDistance,
                    restitution, friction, 1)));
        }
    }

    void AddStaticHit(GameObject& a, const Collision2D::ContactRecord& hit) {
        for (int32_t j = 0; j < PointCount(hit); ++j) {
            float restitution = kDefaultRestitution;
            float friction = kDefaultFriction;
            if (!Ask(a, nullptr, restitution, friction))
                continue;
            Add(a.GetPhysicsId(), 0,
                Core::SmartPointer<Physics2D::Contact>(new ("Quarrow_Game", __LINE__) Physics2D::Contact(
                    hit.contactPoint[j], hit.normal[j], hit.contactPosition, Math::Point2D(0.0f, 0.0f),
                    hit.penetrationDistance, restitution, friction, 0)));
        }
    }

    bool Ask(GameObject& a, GameObject* b, float& restitution, float& friction) {
        game.SetOneWayContact(false);
        return game.OnPhysicsContact(&a, b, &restitution, &friction);
    }

    // The engine keeps the contact when it names a body; else it goes here.
    void Add(uint32_t bodyA, uint32_t bodyB, const Core::SmartPointer<Physics2D::Contact>& contact) {
        engine.AddContact(bodyA, bodyB, contact.Get());
    }

    Physics2D::PhysicsEngine& engine;
    Game& game;
};

}  // namespace

void Game::GenerateContacts(Physics2D::PhysicsEngine* engine, void* data) {
    Game* game = static_cast<Game*>(data);
    if (!engine || !game)
        return;
    ContactGenerator generator(*engine, *game);
    const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies = engine->GetRigidBodyList();
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Bodies of no object (made by scripts, or loaded and not yet linked)
        // have no hits to give.
        if (bodies[i])
            if (GameObject* owner = static_cast<GameObject*>(bodies[i]->GetUserData()))
                generator.AddContactsOf(*owner);
    }
}

}  // namespace Quarrow
