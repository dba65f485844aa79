/*
 * Wraps one engine render sprite as a game object and exposes it to Lua. Playback setters and
 * getters forward to the render sprite and fall back to neutral values while there is none. On
 * each tick the current animation, frame and mirror flags are copied to the collision object, and
 * only then are the optional debug lines and circles refreshed from its shapes. Network sync,
 * collision results and the full save are separate stream formats whose writer and reader must
 * handle fields in the same order. The script methods are thin adapters over the same setters,
 * gathered into one table that is registered during static initialization.
 */
#include "Quarrow_Sprite.h"

#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Core_File.h"
#include "Engine_RenderingApplication.h"
#include "Lua_ScriptEngine.h"
#include "Math_BoundingBox.h"
#include "Math_Frustum.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Circle.h"
#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_Line.h"
#include "Quarrow_ScriptArguments.h"
#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_Viewport.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Sprite, "Quarrow::Sprite", "Quarrow_Sprite")

namespace {

// Marks a partner that no longer exists in saved collision results.
constexpr uint32_t kNoObject = 0xFFFFFFFF;

// Gives null when no game exists, so callers must test the result before using it.
Collision2D::CollisionEngine* Collisions() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

// The returned 1 is the number of results left on the Lua stack, as a Lua C function must report.
int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value);
    return 1;
}

// Tells a missing argument from a false one. The fallback applies only if the stack is shorter
// than index; an explicit nil counts as given and reads as false. With absent set to true, Play()
// therefore yields true but Play(nil) yields false.
bool OptionalFlag(lua_State* state, int index, bool absent) {
    return lua_gettop(state) >= index ? lua_toboolean(state, index) != 0 : absent;
}

uint32_t IdOf(const GameObject* object) { return object ? object->GetID() : kNoObject; }

}  // namespace

// Null entries are skipped, which closes the gap in the numbering: {A, null, B} becomes a list of
// two in which B has index 1, not 2.
Sprite::Sprite(const std::vector<SpriteAnimation*>& animations) {
    Engine::Sprite::AnimationList list;
    for (const SpriteAnimation* animation : animations) {
        if (animation)
            list.emplace_back(animation->GetRenderAnimation());
    }
    // The tag and line number in brackets are arguments to an overloaded operator new, not to the
    // sprite's constructor. The same form is used for the other objects created here.
    AttachRenderSprite(new ("Quarrow_Sprite", __LINE__) Engine::Sprite(list));
}

// The display lines, circles and rectangle lines are left out of the initializer list, so a copy
// starts with none and builds its own on a later tick if the copied flags ask for them. Sharing
// them would let one sprite destroy or move the shapes of the other.
Sprite::Sprite(const Sprite& source)
    : GameObject(source),
      collisionActorIndex(source.collisionActorIndex),
      collisionDataVisible(source.collisionDataVisible),
      boundingRectangleVisible(source.boundingRectangleVisible),
      collisionDataColor(source.collisionDataColor),
      boundingRectangleColor(source.boundingRectangleColor) {
    if (source.renderSprite)
        AttachRenderSprite(source.renderSprite->Clone());
    // Called last, so the copy already has its render sprite and flags when the hook runs.
    CallCloneHook(source);
}

// Keeps the smart pointer and the scene node in step. The old sprite must leave the node before
// the pointer is overwritten, because afterwards nothing here could name it for removal and the
// node would hold two sprites. Callers pass a newly made sprite.
void Sprite::AttachRenderSprite(Engine::Sprite* sprite) {
    if (renderSprite)
        GetNode()->RemoveChild(renderSprite);
    renderSprite = sprite;
    GetNode()->AddChild(renderSprite);
}

void Sprite::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// A derived class has to override this too, otherwise cloning it through a base pointer yields a
// plain Sprite without the derived part.
Sprite* Sprite::Clone() const { return new ("Quarrow_Sprite", __LINE__) Sprite(*this); }

// ---- Playback --------------------------------------------------------------------------

Engine::SpriteAnimation* Sprite::Animation(uint32_t index) const {
    // The raw pointer holds no reference of its own, so use it at once and don't store it. Callers
    // must handle null.
    return renderSprite ? renderSprite->GetAnimation(index).Get() : nullptr;
}

void Sprite::SetLoop(bool loop) {
    if (renderSprite)
        renderSprite->SetLoop(loop);
}

// Negative speeds are clamped, so -2 becomes 0 and playback can't be run backwards through this
// setter.
void Sprite::SetAnimationSpeed(float speed) {
    if (renderSprite)
        renderSprite->SetAnimationSpeed(speed < 0.0f ? 0.0f : speed);
}

void Sprite::Play(bool play) {
    if (renderSprite)
        renderSprite->SetPlaying(play);
}

// Asking for the animation that is already current does nothing, even with force set, so this
// can't be used to restart it. With animation 3 showing, a call with (3, true) returns without
// touching the render sprite.
void Sprite::SetCurrentAnimationIndex(uint32_t index, bool force) {
    if (renderSprite && index != renderSprite->GetCurrentAnimationIndex())
        renderSprite->SetCurrentAnimationIndex(index, force);
}

uint32_t Sprite::GetCurrentAnimationIndex() const { return renderSprite ? renderSprite->GetCurrentAnimationIndex() : 0; }

// As with the animation index, setting the current frame again is skipped whatever force says.
void Sprite::SetCurrentFrameIndex(uint32_t index, bool force) {
    if (renderSprite && index != renderSprite->GetCurrentFrameIndex())
        renderSprite->SetCurrentFrameIndex(index, force);
}

uint32_t Sprite::GetCurrentFrameIndex() const { return renderSprite ? renderSprite->GetCurrentFrameIndex() : 0; }

void Sprite::SetFlipHorizontal(bool flip) {
    if (renderSprite && renderSprite->GetFlipHorizontal() != flip)
        renderSprite->SetFlipHorizontal(flip);
}

void Sprite::SetFlipVertical(bool flip) {
    if (renderSprite && renderSprite->GetFlipVertical() != flip)
        renderSprite->SetFlipVertical(flip);
}

bool Sprite::IsEndOfAnimation() const { return renderSprite && renderSprite->IsEndOfAnimation(); }

int32_t Sprite::GetFrameWidth(uint32_t animation) const {
    const Engine::SpriteAnimation* found = Animation(animation);
    return found ? found->GetFrameWidth() : 0;
}

int32_t Sprite::GetFrameHeight(uint32_t animation) const {
    const Engine::SpriteAnimation* found = Animation(animation);
    return found ? found->GetFrameHeight() : 0;
}

uint32_t Sprite::GetFramesCount(uint32_t animation) const {
    const Engine::SpriteAnimation* found = Animation(animation);
    return found ? found->GetFramesCount() : 0;
}

// Looks up the animation, then the frame within it. A null at either step ends in 0, so 0 can mean
// a missing frame as well as a stored duration of 0.
float Sprite::GetFrameDelay(uint32_t animation, uint32_t frame) const {
    const Engine::SpriteAnimation* found = Animation(animation);
    const Engine::SpriteFrame* record = found ? found->GetFrame(frame) : nullptr;
    return record ? record->duration : 0.0f;
}

// Tests the render sprite's world-space box against the frustum of the viewport's camera, built
// for that viewport's width and height. A missing viewport, camera or render sprite counts as not
// visible.
bool Sprite::IsInViewport(const Viewport* viewport) const {
    if (!viewport || !viewport->GetCamera() || !renderSprite)
        return false;
    Math::Frustum frustum;
    viewport->GetCamera()->BuildFrustum(frustum, viewport->GetWidth(), viewport->GetHeight());
    Math::BoundingBox box;
    renderSprite->GetWorldBoundingBox(box);
    // A result of 2 is the only one treated as not in the viewport; any other class counts as in
    // it.
    return frustum.ClassifyBox(box) != 2;
}

// ---- Frame -----------------------------------------------------------------------------

void Sprite::Tick(float dt) {
    // A collision id of 0 is treated as having no collision object. The frame is set before the
    // display is updated, so the shapes drawn belong to the picture now showing rather than to the
    // one from the tick before. The base tick runs in every case, with or without collisions.
    Collision2D::CollisionEngine* engine = Collisions();
    if (GetCollisionId() != 0 && engine && renderSprite) {
        if (Collision2D::DynamicObject* dynamic = engine->GetDynamicObject(GetCollisionId())) {
            dynamic->SetCurrentCollisionFrame(static_cast<int32_t>(renderSprite->GetCurrentAnimationIndex()),
                                              static_cast<int32_t>(renderSprite->GetCurrentFrameIndex()),
                                              renderSprite->GetFlipHorizontal(), renderSprite->GetFlipVertical());
        }
        UpdateCollisionDisplay();
    }
    GameObject::Tick(dt);
}

// Overwrites the render sprite's opacity and colour with the game object's own values, so a change
// made directly on the render sprite lasts only until the next call. The time step is not used.
void Sprite::ApplyModulationColor(float) {
    if (!renderSprite)
        return;
    renderSprite->SetOpacity(GetOpacity());
    renderSprite->SetModulationColor(GetModulationColor());
}

Line* Sprite::AddDisplayLine(const Math::Point2D& pointA, const Math::Point2D& pointB, const Math::Color& color) {
    auto* line = new ("Quarrow_Sprite", __LINE__) Line(pointA, pointB);
    line->SetZOrder(GetZOrder() + 0.1f);
    line->SetVisible(true);
    line->SetModulationColor(color);
    if (GetLayer())
        GetLayer()->AddGameObject(line);
    return line;
}

// Does nothing while the actor index is -1 or there is no collision object. Otherwise it reuses
// the display objects from earlier ticks by position and creates new ones only where there are too
// few.
void Sprite::UpdateCollisionDisplay() {
    Collision2D::DynamicObject* dynamic = GetCollisionObject();
    if (collisionActorIndex == -1 || !dynamic)
        return;
    if (collisionDataVisible) {
        const auto& segments = dynamic->GetCurrentLineSegments();
        for (size_t i = 0; i < segments.size(); ++i) {
            const Math::LineSegment2D& segment = segments[i];
            // With 5 segments and 3 stored lines, indexes 0 to 2 move existing lines, and 3 and 4
            // append new ones. On the next tick with 5 segments, no line is created.
            if (i < segmentDisplay.size()) {
                segmentDisplay[i]->SetPointA(segment.pointA);
                segmentDisplay[i]->SetPointB(segment.pointB);
                segmentDisplay[i]->SetVisible(true);
                // Setting the colour again on each update is what makes a colour changed by script
                // reach lines that already exist.
                segmentDisplay[i]->SetModulationColor(collisionDataColor);
            } else {
                segmentDisplay.emplace_back(AddDisplayLine(segment.pointA, segment.pointB, collisionDataColor));
            }
        }
        // The loops here go by the sizes of the vectors; this count is kept for the saved stream.
        segmentDisplayCount = static_cast<int32_t>(segments.size());
        const auto& circles = dynamic->GetCurrentCircles();
        for (size_t i = 0; i < circles.size(); ++i) {
            const Math::Circle2D& shape = circles[i];
            // Circles follow the same reuse scheme as the segments. A new one is set up inline
            // because the line helper builds only lines.
            if (i < circleDisplay.size()) {
                circleDisplay[i]->SetRadius(shape.radius);
                circleDisplay[i]->SetPosition(shape.center);
                circleDisplay[i]->SetVisible(true);
                circleDisplay[i]->SetModulationColor(collisionDataColor);
                continue;
            }
            auto* display = new ("Quarrow_Sprite", __LINE__) Circle(shape.radius);
            display->SetPosition(shape.center);
            display->SetZOrder(GetZOrder() + 0.1f);
            display->SetVisible(true);
            display->SetModulationColor(collisionDataColor);
            circleDisplay.emplace_back(display);
            if (GetLayer())
                GetLayer()->AddGameObject(display);
        }
        circleDisplayCount = static_cast<int32_t>(circles.size());
    }
    if (boundingRectangleVisible) {
        const Collision2D::QwRect rectangle = dynamic->GetCurrentBoundingRectangle();
        const Math::Point2D topLeft(rectangle.left, rectangle.top);
        const Math::Point2D topRight(rectangle.right, rectangle.top);
        const Math::Point2D bottomRight(rectangle.right, rectangle.bottom);
        const Math::Point2D bottomLeft(rectangle.left, rectangle.bottom);
        // The four edges run round the rectangle, each starting where the last one ended. For left
        // 0, top 0, right 10 and bottom 5 they are (0,0)-(10,0), (10,0)-(10,5), (10,5)-(0,5) and
        // (0,5)-(0,0).
        const Math::Point2D ends[4][2] = {
            {topLeft, topRight}, {topRight, bottomRight}, {bottomRight, bottomLeft}, {bottomLeft, topLeft}};
        for (int i = 0; i < 4; ++i) {
            // An empty slot means the line was not made yet or was dropped when the rectangle was
            // hidden. It is created with its final ends and colour, so the update below is
            // skipped.
            if (!rectangleLines[i]) {
                rectangleLines[i] = AddDisplayLine(ends[i][0], ends[i][1], boundingRectangleColor);
                continue;
            }
            rectangleLines[i]->SetPointA(ends[i][0]);
            rectangleLines[i]->SetPointB(ends[i][1]);
            rectangleLines[i]->SetVisible(true);
            rectangleLines[i]->SetModulationColor(boundingRectangleColor);
        }
    }
}

// Switching on only sets the flag; the shapes appear at the next tick that updates the display.
// Switching off takes effect at once.
void Sprite::SetVisibleCollisionData(bool visible) {
    collisionDataVisible = visible;
    if (visible)
        return;
    // Destroy has to come before the vectors are cleared, since they hold the pointers through
    // which the game objects are reached.
    for (const Core::SmartPointer<Line>& line : segmentDisplay)
        line->Destroy();
    for (const Core::SmartPointer<Circle>& circle : circleDisplay)
        circle->Destroy();
    segmentDisplay.clear();
    circleDisplay.clear();
    segmentDisplayCount = 0;
    circleDisplayCount = 0;
}

void Sprite::SetVisibleBoundingRectangle(bool visible) {
    boundingRectangleVisible = visible;
    if (visible)
        return;
    for (Core::SmartPointer<Line>& line : rectangleLines) {
        if (line)
            line->Destroy();
        // Emptying the slot makes the next display update create a new line instead of moving a
        // destroyed one.
        line = nullptr;
    }
}

// ---- Network ---------------------------------------------------------------------------

void Sprite::NetworkSyncSend(Core::File& file) {
    // Without a render sprite an empty name, zero indexes and zero flags are written, so the
    // message has the same fields in the same order and the receiver stays aligned.
    GameObject::NetworkSyncSend(file);
    const Core::String name = renderSprite ? renderSprite->GetCurrentAnimationName() : Core::String();
    file.WriteString(name.data(), static_cast<uint32_t>(name.size()));
    file << GetCurrentAnimationIndex() << GetCurrentFrameIndex();
    file << static_cast<uint8_t>(renderSprite && renderSprite->GetFlipHorizontal())
         << static_cast<uint8_t>(renderSprite && renderSprite->GetFlipVertical())
         << static_cast<uint8_t>(renderSprite && renderSprite->IsHUDObject());
}

void Sprite::NetworkSyncReceive(Core::File& file) {
    // A replica shows exactly the frames the owner sends.
    Play(false);
    GameObject::NetworkSyncReceive(file);
    std::string name;
    file.ReadString(name);
    uint32_t animation = 0;
    uint32_t frame = 0;
    uint8_t flips[2] = {};
    uint8_t hud = 0;
    // The whole message is read before the check below, so a receiver without a render sprite
    // still consumes its fields. After a failed read none of these values is applied, though
    // playback is already stopped and the base class has read its part.
    file >> animation >> frame >> flips[0] >> flips[1] >> hud;
    if (file.HasFailed() || !renderSprite)
        return;
    const Core::String renderName(name.begin(), name.end());
    // The animation is chosen by name first and by index after that, so the index decides if the
    // two disagree. The frame follows, because a frame index counts within the current animation.
    if (renderName != renderSprite->GetCurrentAnimationName())
        renderSprite->SetCurrentAnimationName(renderName, false);
    SetCurrentAnimationIndex(animation, false);
    SetCurrentFrameIndex(frame, false);
    SetFlipHorizontal(flips[0] != 0);
    SetFlipVertical(flips[1] != 0);
    renderSprite->SetHUDObject(hud != 0);
}

// ---- Collision results -----------------------------------------------------------------

void Sprite::SaveCollisionResults(Core::File& file) const {
    // Writes no counts: the reader takes the number of ids from its own results, which must
    // already hold as many rectangle and geometry hits as here. With no results, neither side
    // touches the stream.
    const CollisionQuery query = GetCollisionQuery();
    const Collision2D::CollisionResults* results = query.GetResults();
    if (!results)
        return;
    // Stores the partner's game object id rather than its collision id. Two hits, on object 7 and
    // on a partner that is gone, are written as 7 and 0xFFFFFFFF.
    for (int32_t i = 0; i < results->rectangleHits.GetCurrentNumber(); ++i)
        file << IdOf(CollisionQuery::FindPartner(static_cast<Collision2D::ObjectId>(results->rectangleHits.GetEntry(i).id)));
    for (int32_t i = 0; i < results->geometryHits.GetCurrentNumber(); ++i)
        file << IdOf(CollisionQuery::FindPartner(static_cast<Collision2D::ObjectId>(results->geometryHits.GetEntry(i).id)));
}

void Sprite::LoadCollisionResults(Core::File& file, const Level* level) {
    Collision2D::CollisionResults* results = GetCollisionQuery().GetResults();
    if (!results)
        return;
    if (!level) {
        Game* game = Game::GetInstance();
        level = game ? game->GetCurrentLevel() : nullptr;
    }
    // Fills in the partner pointers of entries that already exist and adds none. A failed read
    // stops the loop, and the entries after it keep the pointers they had.
    for (int32_t i = 0; i < results->rectangleHits.GetCurrentNumber() && !file.HasFailed(); ++i) {
        uint32_t id = kNoObject;
        file >> id;
        Sprite* found = nullptr;
        // Searches layer by layer and stops at the first match. An object with this id that is not
        // a Sprite casts to null, so the search goes on. The marker id, or having no level, skips
        // the search and leaves the partner null.
        for (size_t layer = 0; level && id != kNoObject && !found && layer < level->GetLayersCount(); ++layer)
            found = dynamic_cast<Sprite*>(level->GetLayer(layer)->FindGameObject(id));
        results->rectangleHits.GetEntry(i).gameObject = found;
    }
    for (int32_t i = 0; i < results->geometryHits.GetCurrentNumber() && !file.HasFailed(); ++i) {
        uint32_t id = kNoObject;
        file >> id;
        // Geometry partners are looked up only in this sprite's own layer, so the sprite must be
        // in its layer before this runs; without one the partner becomes null.
        results->geometryHits.GetEntry(i).gameObject =
            GetLayer() && id != kNoObject ? dynamic_cast<Sprite*>(GetLayer()->FindGameObject(id)) : nullptr;
    }
}

// ---- Stream ----------------------------------------------------------------------------

void Sprite::Save(Core::File& file) const {
    // The order of writes is the file format, and Load has to change together with it. Each fixed
    // field is written even without a render sprite, with neutral values such as speed 1.
    GameObject::Save(file);
    // A count of 0 without a render sprite also keeps the loop below from using the null pointer.
    const uint32_t animations = renderSprite ? renderSprite->GetAnimationsCount() : 0;
    file << animations;
    for (uint32_t i = 0; i < animations; ++i)
        file.WriteObject(renderSprite->GetAnimation(i).Get());
    const Engine::Sprite* sprite = renderSprite;
    file << static_cast<uint8_t>(sprite && sprite->GetFlipHorizontal())
         << static_cast<uint8_t>(sprite && sprite->GetFlipVertical()) << static_cast<uint8_t>(sprite && sprite->GetLoop());
    file << (sprite ? sprite->GetAnimationSpeed() : 1.0f);
    file << static_cast<uint8_t>(sprite && sprite->IsPaused()) << static_cast<uint8_t>(sprite && sprite->IsPlaying());
    file << GetCurrentAnimationIndex() << GetCurrentFrameIndex();
    file << static_cast<uint8_t>(sprite && sprite->IsHUDObject());
    file << collisionActorIndex;
    file << static_cast<uint8_t>(collisionDataVisible) << static_cast<uint8_t>(boundingRectangleVisible);
    // These two counts go segments first, while the object lists further down go circles first,
    // each with its own count in front. The lists are restored from their own counts, not from
    // these.
    file << static_cast<uint32_t>(segmentDisplayCount) << static_cast<uint32_t>(circleDisplayCount);
    Math::WriteColor(file, collisionDataColor);
    file << static_cast<uint32_t>(circleDisplay.size());
    for (const Core::SmartPointer<Circle>& circle : circleDisplay)
        file.WriteObject(circle.Get());
    file << static_cast<uint32_t>(segmentDisplay.size());
    for (const Core::SmartPointer<Line>& line : segmentDisplay)
        file.WriteObject(line.Get());
}

void Sprite::Load(Core::File& file) {
    GameObject::Load(file);
    uint32_t count = 0;
    // If the count can't be read, Load stops before it attaches a render sprite or changes any of
    // the fields below.
    if (!Core::ReadListCount(file, count))
        return;
    if (Engine::RenderingApplication* application = Engine::RenderingApplication::GetInstance()) {
        const std::string base = Game::GetDirectory() + "\\Resources\\Animations";
        // Set on the shared application object before the animations are read, and left in place
        // afterwards.
        application->resourceBasePath = Core::String(base.begin(), base.end());
    }
    Engine::Sprite::AnimationList animations;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        if (Engine::SpriteAnimation* animation = file.ReadObjectAs<Engine::SpriteAnimation>())
            animations.emplace_back(animation);
    }
    // Attached before the fields are applied, because the setters silently do nothing without a
    // render sprite. From here on the pointer is set, which is why Pause and SetHUDObject are
    // called on it directly.
    AttachRenderSprite(new ("Quarrow_Sprite", __LINE__) Engine::Sprite(animations));
    // Sends the current visibility through the setter once more, now that there is a render
    // sprite.
    SetVisible(GetVisible());

    // The values are read into locals and applied only after one failure check, so a stream that
    // is cut short here doesn't leave the sprite with half of its playback state.
    uint8_t flipHorizontal = 0, flipVertical = 0, loop = 1, paused = 0, playing = 0, hud = 0;
    float speed = 1.0f;
    file >> flipHorizontal >> flipVertical >> loop >> speed >> paused >> playing;
    uint32_t animation = 0;
    uint32_t frame = 0;
    file >> animation >> frame >> hud;
    int32_t actorIndex = -1;
    file >> actorIndex;
    if (file.HasFailed())
        return;
    SetFlipHorizontal(flipHorizontal != 0);
    SetFlipVertical(flipVertical != 0);
    SetLoop(loop != 0);
    SetAnimationSpeed(speed);
    // Playing wins over paused: flags 1 and 1 start playback, paused alone pauses, and neither one
    // stops the sprite.
    if (playing)
        Play(true);
    else if (paused)
        renderSprite->Pause();
    else
        Play(false);
    // Animation comes before frame, as the frame index belongs to the animation. The collision
    // data attached below also needs both, because it is given the current indexes.
    SetCurrentAnimationIndex(animation, true);
    SetCurrentFrameIndex(frame, true);
    renderSprite->SetHUDObject(hud != 0);
    collisionActorIndex = actorIndex;
    if (Collision2D::DynamicObject* dynamic = GetCollisionObject()) {
        dynamic->SetGameObject(this);
        // Without a game this list stays empty, so the range check rejects any index. The sign is
        // tested before the cast, as -1 would otherwise turn into a huge unsigned value.
        std::vector<Collision2D::CollisionActor*> actors;
        if (Game* game = Game::GetInstance())
            game->GetCollisionAssets(actors);
        // An index outside the game's assets attaches no actor.
        if (actorIndex >= 0 && static_cast<size_t>(actorIndex) < actors.size())
            dynamic->AddCollisionData(actors[static_cast<size_t>(actorIndex)],
                                      static_cast<int32_t>(GetCurrentAnimationIndex()),
                                      static_cast<int32_t>(GetCurrentFrameIndex()));
    }

    uint8_t flags[2] = {};
    uint32_t counts[2] = {};
    file >> flags[0] >> flags[1] >> counts[0] >> counts[1];
    Math::ReadColor(file, collisionDataColor);
    collisionDataVisible = flags[0] != 0;
    boundingRectangleVisible = flags[1] != 0;
    segmentDisplayCount = static_cast<int32_t>(counts[0]);
    circleDisplayCount = static_cast<int32_t>(counts[1]);
    // Both lists are emptied before reading, so loading into a used sprite doesn't mix old display
    // objects with the loaded ones.
    circleDisplay.clear();
    segmentDisplay.clear();
    if (!Core::ReadListCount(file, count))
        return;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        // Objects that come back null are left out, so the list may be shorter than its stored
        // count. Later display updates reuse what was loaded by position.
        if (Circle* circle = file.ReadObjectAs<Circle>())
            circleDisplay.emplace_back(circle);
    }
    if (!Core::ReadListCount(file, count))
        return;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        if (Line* line = file.ReadObjectAs<Line>())
            segmentDisplay.emplace_back(line);
    }
}

// ---- Script methods ----------------------------------------------------------------------

int Sprite::ScriptSetFlipHorizontal(lua_State* state) {
    // Script arguments are counted from stack index 1, without the object itself. Calling this
    // with no argument turns the flip off.
    SetFlipHorizontal(OptionalFlag(state, 1, false));
    return 0;
}

int Sprite::ScriptGetFlipHorizontal(lua_State* state) {
    return PushBool(state, renderSprite && renderSprite->GetFlipHorizontal());
}

int Sprite::ScriptSetFlipVertical(lua_State* state) {
    SetFlipVertical(OptionalFlag(state, 1, false));
    return 0;
}

int Sprite::ScriptGetFlipVertical(lua_State* state) {
    return PushBool(state, renderSprite && renderSprite->GetFlipVertical());
}

int Sprite::ScriptGetCurrentFrameDelay(lua_State* state) {
    return PushNumber(state, GetFrameDelay(GetCurrentAnimationIndex(), GetCurrentFrameIndex()));
}

int Sprite::ScriptGetFrameDelay(lua_State* state) {
    // Too few arguments return no result, which a script sees as nil, while an unknown animation
    // or frame gives the number 0. A negative index becomes a very large unsigned one, for example
    // -1 becomes 4294967295.
    if (lua_gettop(state) < 2)
        return 0;
    return PushNumber(state, GetFrameDelay(static_cast<uint32_t>(ToScriptInt(state, 1)),
                                           static_cast<uint32_t>(ToScriptInt(state, 2))));
}

int Sprite::ScriptGetFramesCount(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    return PushNumber(state, GetFramesCount(static_cast<uint32_t>(ToScriptInt(state, 1))));
}

int Sprite::ScriptGetFrameWidth(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    return PushNumber(state, GetFrameWidth(static_cast<uint32_t>(ToScriptInt(state, 1))));
}

int Sprite::ScriptGetFrameHeight(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    return PushNumber(state, GetFrameHeight(static_cast<uint32_t>(ToScriptInt(state, 1))));
}

int Sprite::ScriptSetCurrentFrameIndex(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetCurrentFrameIndex(static_cast<uint32_t>(ToScriptInt(state, 1)), OptionalFlag(state, 2, false));
    return 0;
}

int Sprite::ScriptGetCurrentFrameIndex(lua_State* state) { return PushNumber(state, GetCurrentFrameIndex()); }

int Sprite::ScriptIsEndOfAnimation(lua_State* state) { return PushBool(state, IsEndOfAnimation()); }

int Sprite::ScriptSetLoop(lua_State* state) {
    // Lua truth rules apply: only nil and false are false, so passing 0 turns looping on. A call
    // without arguments changes nothing.
    if (lua_gettop(state) >= 1)
        SetLoop(lua_toboolean(state, 1) != 0);
    return 0;
}

int Sprite::ScriptGetLoop(lua_State* state) { return PushBool(state, renderSprite && renderSprite->GetLoop()); }

int Sprite::ScriptGoToFirstFrame(lua_State* state) {
    if (renderSprite)
        renderSprite->GoToFirstFrame(OptionalFlag(state, 1, false));
    return 0;
}

int Sprite::ScriptGoToLastFrame(lua_State* state) {
    if (renderSprite)
        renderSprite->GoToLastFrame(OptionalFlag(state, 1, false));
    return 0;
}

int Sprite::ScriptSetAnimationSpeed(lua_State* state) {
    // A value that can't be converted to a number raises a Lua error here and does not return.
    if (lua_gettop(state) >= 1)
        SetAnimationSpeed(static_cast<float>(luaL_checknumber(state, 1)));
    return 0;
}

int Sprite::ScriptGetAnimationSpeed(lua_State* state) {
    // Reports 0 without a render sprite, whereas Save writes 1 in that case.
    return PushNumber(state, renderSprite ? renderSprite->GetAnimationSpeed() : 0.0f);
}

int Sprite::ScriptPlay(lua_State* state) {
    // Plays when called without an argument; Play(false) does the same as Stop.
    Play(OptionalFlag(state, 1, true));
    return 0;
}

int Sprite::ScriptStop(lua_State*) {
    Play(false);
    return 0;
}

int Sprite::ScriptIsPlaying(lua_State* state) { return PushBool(state, renderSprite && renderSprite->IsPlaying()); }

// Pausing is a state separate from stopping: Stop goes through Play(false), and Save writes the
// paused and playing flags one by one.
int Sprite::ScriptPause(lua_State*) {
    if (renderSprite)
        renderSprite->Pause();
    return 0;
}

int Sprite::ScriptIsPaused(lua_State* state) { return PushBool(state, renderSprite && renderSprite->IsPaused()); }

int Sprite::ScriptGetAnimationsCount(lua_State* state) {
    return PushNumber(state, renderSprite ? renderSprite->GetAnimationsCount() : 0);
}

int Sprite::ScriptSetCurrentAnimationIndex(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetCurrentAnimationIndex(static_cast<uint32_t>(ToScriptInt(state, 1)), OptionalFlag(state, 2, false));
    return 0;
}

int Sprite::ScriptGetCurrentAnimationIndex(lua_State* state) { return PushNumber(state, GetCurrentAnimationIndex()); }

int Sprite::ScriptSetCurrentAnimationName(lua_State* state) {
    if (lua_gettop(state) < 1 || !renderSprite)
        return 0;
    size_t length = 0;
    // The argument is checked before the string object is built, because a Lua error may jump out
    // of the function without running destructors. Passing the length keeps names that contain
    // zero bytes whole.
    const char* text = luaL_checklstring(state, 1, &length);
    const Core::String name(text, length);
    if (name != renderSprite->GetCurrentAnimationName())
        renderSprite->SetCurrentAnimationName(name, OptionalFlag(state, 2, false));
    return 0;
}

int Sprite::ScriptGetCurrentAnimationName(lua_State* state) {
    const Core::String name = renderSprite ? renderSprite->GetCurrentAnimationName() : Core::String();
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int Sprite::ScriptIsInViewport(lua_State* state) {
    // Accepts either a viewport object or the zero-based number of a viewport in the current
    // level. With no argument, or one of another type, the script gets no result.
    if (Viewport* viewport = ToScriptObject<Viewport>(state, 1))
        return PushBool(state, IsInViewport(viewport));
    if (lua_gettop(state) < 1 || !lua_isnumber(state, 1))
        return 0;
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    const lua_Number index = lua_tonumber(state, 1);
    // The range is tested on the Lua number before the cast, since converting a negative, huge or
    // NaN value to size_t is undefined. With 2 viewports, 0 and 1 are valid, 1.5 is cut to 1, and
    // 2 gives a null viewport and so false.
    Viewport* viewport = level && index >= 0 && index < static_cast<lua_Number>(level->GetViewportsCount())
                             ? level->GetViewport(static_cast<size_t>(index))
                             : nullptr;
    return PushBool(state, IsInViewport(viewport));
}

int Sprite::ScriptSetHUDObject(lua_State* state) {
    if (lua_gettop(state) >= 1 && renderSprite)
        renderSprite->SetHUDObject(lua_toboolean(state, 1) != 0);
    return 0;
}

int Sprite::ScriptIsHUDObject(lua_State* state) { return PushBool(state, renderSprite && renderSprite->IsHUDObject()); }

int Sprite::ScriptSetCollisionActorIndex(lua_State* state) {
    // Stores the index only; no collision data is attached here as Load does. Setting -1 stops
    // further updates of the collision display.
    if (lua_gettop(state) >= 1)
        collisionActorIndex = ToScriptInt(state, 1);
    return 0;
}

int Sprite::ScriptSetVisibleCollisionData(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetVisibleCollisionData(lua_toboolean(state, 1) != 0);
    return 0;
}

int Sprite::ScriptGetVisibleCollisionData(lua_State* state) { return PushBool(state, collisionDataVisible); }

int Sprite::ScriptSetCollisionDataColor(lua_State* state) {
    // Anything but a table leaves the colour as it was. Shapes already on display take the new
    // colour at the next display update.
    if (lua_istable(state, 1))
        LuaToColor(collisionDataColor, state, 1);
    return 0;
}

int Sprite::ScriptGetCollisionDataColor(lua_State* state) {
    LuaPushColor(state, collisionDataColor.r, collisionDataColor.g, collisionDataColor.b, collisionDataColor.a);
    return 1;
}

int Sprite::ScriptSetVisibleBoundingRectangle(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetVisibleBoundingRectangle(lua_toboolean(state, 1) != 0);
    return 0;
}

int Sprite::ScriptGetVisibleBoundingRectangle(lua_State* state) { return PushBool(state, boundingRectangleVisible); }

int Sprite::ScriptSetBoundingRectangleColor(lua_State* state) {
    if (lua_istable(state, 1))
        LuaToColor(boundingRectangleColor, state, 1);
    return 0;
}

int Sprite::ScriptGetBoundingRectangleColor(lua_State* state) {
    LuaPushColor(state, boundingRectangleColor.r, boundingRectangleColor.g, boundingRectangleColor.b,
                 boundingRectangleColor.a);
    return 1;
}

// Ties the script name to the C++ method: SPRITE_METHOD(Play) becomes {"Play",
// &ScriptMethod<Sprite, &Sprite::ScriptPlay>}. A new script method therefore needs a member named
// Script plus the exposed name, and a line in the table below.
#define SPRITE_METHOD(Name) {#Name, &ScriptMethod<Sprite, &Sprite::Script##Name>}

// Entries for inherited methods are spelled out with GameObject as the template argument, because
// a pointer to an inherited member has the base class's member type, even when it is written as
// &Sprite::ScriptClone. The macro names Sprite and so fits only methods declared in Sprite itself.
const std::vector<ScriptMethodEntry> Sprite::scriptMethods = GameObject::DerivedScriptTable(
    kScriptName, {"AddManagedObject", "ChangeNetworkOwner"},
    {
        {"AddManagedObject", &ScriptMethod<GameObject, &Sprite::ScriptAddManagedObject>},
        {"SaveNetworkData", &ScriptMethod<GameObject, &Sprite::ScriptSaveNetworkData>},
        {"LoadNetworkData", &ScriptMethod<GameObject, &Sprite::ScriptLoadNetworkData>},
        SPRITE_METHOD(SetFlipHorizontal),
        SPRITE_METHOD(GetFlipHorizontal),
        SPRITE_METHOD(SetFlipVertical),
        SPRITE_METHOD(GetFlipVertical),
        SPRITE_METHOD(GetCurrentFrameDelay),
        SPRITE_METHOD(GetFrameDelay),
        SPRITE_METHOD(GetFramesCount),
        SPRITE_METHOD(GetFrameWidth),
        SPRITE_METHOD(GetFrameHeight),
        SPRITE_METHOD(SetCurrentFrameIndex),
        SPRITE_METHOD(GetCurrentFrameIndex),
        SPRITE_METHOD(IsEndOfAnimation),
        SPRITE_METHOD(SetLoop),
        SPRITE_METHOD(GetLoop),
        SPRITE_METHOD(GoToFirstFrame),
        SPRITE_METHOD(GoToLastFrame),
        SPRITE_METHOD(SetAnimationSpeed),
        SPRITE_METHOD(GetAnimationSpeed),
        SPRITE_METHOD(Play),
        SPRITE_METHOD(Stop),
        SPRITE_METHOD(IsPlaying),
        SPRITE_METHOD(Pause),
        SPRITE_METHOD(IsPaused),
        SPRITE_METHOD(GetAnimationsCount),
        SPRITE_METHOD(SetCurrentAnimationIndex),
        SPRITE_METHOD(GetCurrentAnimationIndex),
        SPRITE_METHOD(SetCurrentAnimationName),
        SPRITE_METHOD(GetCurrentAnimationName),
        SPRITE_METHOD(IsInViewport),
        SPRITE_METHOD(SetHUDObject),
        SPRITE_METHOD(IsHUDObject),
        SPRITE_METHOD(SetCollisionActorIndex),
        SPRITE_METHOD(SetVisibleCollisionData),
        SPRITE_METHOD(GetVisibleCollisionData),
        SPRITE_METHOD(SetCollisionDataColor),
        SPRITE_METHOD(GetCollisionDataColor),
        SPRITE_METHOD(SetVisibleBoundingRectangle),
        SPRITE_METHOD(GetVisibleBoundingRectangle),
        SPRITE_METHOD(SetBoundingRectangleColor),
        SPRITE_METHOD(GetBoundingRectangleColor),
        {"Clone", &ScriptMethod<GameObject, &Sprite::ScriptClone>},
    });

#undef SPRITE_METHOD

namespace {
// Must stay below the definition of scriptMethods in this source file. Static objects in one file
// are built in order of definition, so the vector is filled before its data pointer is taken. As
// the vector is const, that pointer is not moved by later growth.
const ScriptClassRegistration kSpriteClass(Sprite::scriptMethods.data(), GameObject::kScriptName);
}  // namespace

}  // namespace Quarrow
