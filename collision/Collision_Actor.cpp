/*
 * Builds, saves, loads and frees the tree of collision shapes behind a sprite: an actor lists
 * animations, an animation lists frames, and a frame holds the shapes themselves. Scripts or Load
 * fill the tree, and mirror variants are worked out when a shape is added, so later lookups only
 * pick one. Saving and loading walk the tree from the top, with a count ahead of each list, and
 * must visit the fields in the same order. Destroying an animation or actor leaves its listed
 * objects alive, so a whole tree is freed through DeleteCollisionActor.
 */
#include "Collision_Actor.h"

#include <algorithm>

#include "Collision_ScriptSupport.h"
#include "Collision_StreamSupport.h"
#include "Core_File.h"

namespace Collision2D {

namespace {

// The smallest records, for checking counts against what a stream holds.
constexpr uint64_t kCountSize = 4;
// 16 * 4 + 3 * 4 = 76 bytes is a frame with no elements. With 152 bytes left in a stream, a count
// above 2 cannot be honest.
constexpr uint64_t kFrameRecordMinimum = 16 * 4 + 3 * kCountSize;

// Needs each pointer to be listed once. That holds because the frame's Add methods and
// LoadElements push only elements they have just created.
template <class Element>
void DeleteElements(PoolVector<Element*>& elements) {
    for (Element* element : elements)
        delete element;
    elements.clear();
}

template <class Element>
void SaveElements(Core::File& file, const PoolVector<Element*>& elements) {
    // The count goes first because the records carry no end mark; LoadElements relies on it to
    // know when to stop.
    file << static_cast<int32_t>(elements.size());
    for (const Element* element : elements)
        element->Save(file);
}

// The record size lets the count be checked before anything is allocated, so a damaged count
// cannot start a long run of allocations.
template <class Element>
bool LoadElements(Core::File& file, PoolVector<Element*>& elements, uint64_t recordSize) {
    int32_t count = 0;
    if (!ReadRecordCount(file, count, recordSize))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Element* element = new ("Collision_Utilities", __LINE__) Element();
        // Listed before it is read, so that an element whose Load fails already belongs to the
        // list and is deleted with the frame.
        elements.push_back(element);
        if (!element->Load(file))
            return false;
    }
    return true;
}

// Keeps a list free of nulls and duplicates while preserving the order of adding, which is what
// the index lookups count by. The search is linear, so adding n items costs about n * n / 2
// comparisons.
template <class T>
bool AppendOnce(PoolVector<T*>& list, T* item) {
    if (!item || std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}

Math::Point2D ReadScriptPoint(lua_State* state, int index) {
    Math::Point2D point;
    LuaToPoint2D(point, state, index);
    return point;
}

}  // namespace

// ---- Frame -------------------------------------------------------------------------

const ScriptMethodEntry CollisionFrame::scriptMethods[] = {
    {kScriptName, nullptr},
    {"AddCollisionData", &ScriptFunction<CollisionFrame, &CollisionFrame::ScriptAddCollisionData>},
    {"SetBoundingRectangle", &ScriptFunction<CollisionFrame, &CollisionFrame::ScriptSetBoundingRectangle>},
    {nullptr, nullptr},
};

// Each element was allocated by this frame and is listed nowhere else here, so it is deleted
// without a search for duplicates.
CollisionFrame::~CollisionFrame() {
    DeleteElements(lineSegments);
    DeleteElements(circles);
    DeleteElements(hotSpots);
}

void CollisionFrame::SetBoundingRectangle(const QwRect& rectangle, bool buildMirrors) {
    boundingRectangle = rectangle;
    if (!buildMirrors) {
        boundingRectangleHVFlip = rectangle;
        boundingRectangleHFlip = rectangle;
        boundingRectangleVFlip = rectangle;
        return;
    }
    // All four edges are read before any mirror is written, so the argument may even refer to one
    // of this frame's own mirror rectangles.
    const float top = rectangle.top;
    const float left = rectangle.left;
    const float right = rectangle.right;
    const float bottom = rectangle.bottom;
    // Negating an edge also swaps it with its opposite, which keeps top above bottom and left
    // before right. With top -10, left -4, right 6, bottom 20, the horizontal mirror is -10, -6,
    // 4, 20 and the vertical one -20, -4, 6, 10.
    boundingRectangleHVFlip = QwRect(-bottom, -right, -left, -top);
    boundingRectangleHFlip = QwRect(top, -right, -left, bottom);
    boundingRectangleVFlip = QwRect(-bottom, left, right, -top);
}

void CollisionFrame::AddLineSegment(const Math::Point2D& first, const Math::Point2D& second, int32_t userId,
                                    bool buildMirrors) {
    DynamicCollisionLineSegment* element = new ("Collision_Utilities", __LINE__) DynamicCollisionLineSegment();
    element->lineSegmentNoFlip = Math::LineSegment2D(first, second);
    if (buildMirrors) {
        // Mirroring is about the axes through the local origin, and the ends trade places. A
        // segment from (0, 0) to (10, 5) becomes (-10, 5) to (0, 0) horizontally and (10, -5) to
        // (0, 0) vertically.
        element->lineSegmentHVFlip = Math::LineSegment2D({-second.x, -second.y}, {-first.x, -first.y});
        element->lineSegmentHFlip = Math::LineSegment2D({-second.x, second.y}, {-first.x, first.y});
        element->lineSegmentVFlip = Math::LineSegment2D({second.x, -second.y}, {first.x, -first.y});
    } else {
        element->lineSegmentHVFlip = element->lineSegmentNoFlip;
        element->lineSegmentHFlip = element->lineSegmentNoFlip;
        element->lineSegmentVFlip = element->lineSegmentNoFlip;
    }
    // The cast wraps modulo 2^32, so a user id of -1 is kept as 4294967295.
    element->userId = static_cast<uint32_t>(userId);
    lineSegments.push_back(element);
}

void CollisionFrame::AddCircle(const Math::Point2D& centre, float radius, int32_t userId, bool buildMirrors) {
    DynamicCollisionCircle* element = new ("Collision_Utilities", __LINE__) DynamicCollisionCircle();
    element->circleNoFlip = Math::Circle2D(centre, radius);
    if (buildMirrors) {
        // Only the centre moves and the radius stays. A centre at (3, -2) goes to (-3, 2) both
        // ways, (-3, -2) horizontally and (3, 2) vertically.
        element->circleHVFlip = Math::Circle2D({-centre.x, -centre.y}, radius);
        element->circleHFlip = Math::Circle2D({-centre.x, centre.y}, radius);
        element->circleVFlip = Math::Circle2D({centre.x, -centre.y}, radius);
    } else {
        element->circleHVFlip = element->circleNoFlip;
        element->circleHFlip = element->circleNoFlip;
        element->circleVFlip = element->circleNoFlip;
    }
    element->userId = static_cast<uint32_t>(userId);
    circles.push_back(element);
}

// A hot spot takes no user id; its place in the list, and so the order of adding, tells it apart.
void CollisionFrame::AddHotSpot(const Math::Point2D& point, bool buildMirrors) {
    DynamicCollisionHotSpot* element = new ("Collision_Utilities", __LINE__) DynamicCollisionHotSpot();
    element->hotSpotNoFlip = point;
    if (buildMirrors) {
        element->hotSpotHVFlip = Math::Point2D(-point.x, -point.y);
        element->hotSpotHFlip = Math::Point2D(-point.x, point.y);
        element->hotSpotVFlip = Math::Point2D(point.x, -point.y);
    } else {
        element->hotSpotHVFlip = point;
        element->hotSpotHFlip = point;
        element->hotSpotVFlip = point;
    }
    hotSpots.push_back(element);
}

// Returns a reference into the frame: it ends with the frame, and a later SetBoundingRectangle
// changes what it shows. A value outside the listed cases also gives the unmirrored rectangle.
const QwRect& CollisionFrame::GetBoundingRectangle(MirrorVariant variant) const {
    switch (variant) {
    case kHVFlip:
        return boundingRectangleHVFlip;
    case kHFlip:
        return boundingRectangleHFlip;
    case kVFlip:
        return boundingRectangleVFlip;
    case kNoFlip:
        break;
    }
    return boundingRectangle;
}

void CollisionFrame::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void CollisionFrame::Save(Core::File& file) const {
    boundingRectangle.Save(file);
    boundingRectangleHVFlip.Save(file);
    boundingRectangleHFlip.Save(file);
    boundingRectangleVFlip.Save(file);
    SaveElements(file, lineSegments);
    SaveElements(file, circles);
    SaveElements(file, hotSpots);
}

bool CollisionFrame::Load(Core::File& file) {
    boundingRectangle.Load(file);
    boundingRectangleHVFlip.Load(file);
    boundingRectangleHFlip.Load(file);
    boundingRectangleVFlip.Load(file);
    // The chain stops at the first failure, since a list that was cut short leaves the stream at
    // no known record boundary for the next one.
    return !file.HasFailed() && LoadElements(file, lineSegments, kDynamicLineSegmentRecordSize) &&
           LoadElements(file, circles, kDynamicCircleRecordSize) &&
           LoadElements(file, hotSpots, kDynamicHotSpotRecordSize);
}

// Two arguments add a hot spot (point, mirrors); four add a segment (point,
// point, user id, mirrors) when the second is a table and a circle (centre,
// radius, user id, mirrors) otherwise.
int CollisionFrame::ScriptAddCollisionData(CollisionFrame* self, lua_State* state) {
    const int count = ScriptArgumentCount(state);
    if (count == 2) {
        // Lua counts every value except nil and false as true, so passing the number 0 here still
        // builds the mirrors.
        self->AddHotSpot(ReadScriptPoint(state, 1), lua_toboolean(state, 2) != 0);
    } else if (count == 4 && lua_istable(state, 2)) {
        // The arguments are read before the frame is touched: luaL_checknumber raises a Lua error
        // and does not return on a bad value, and at that point no element has been allocated.
        const Math::Point2D first = ReadScriptPoint(state, 1);
        const Math::Point2D second = ReadScriptPoint(state, 2);
        const int32_t userId = ScriptNumberToInt32(luaL_checknumber(state, 3));
        self->AddLineSegment(first, second, userId, lua_toboolean(state, 4) != 0);
    } else if (count == 4) {
        const Math::Point2D centre = ReadScriptPoint(state, 1);
        const float radius = static_cast<float>(luaL_checknumber(state, 2));
        const int32_t userId = ScriptNumberToInt32(luaL_checknumber(state, 3));
        self->AddCircle(centre, radius, userId, lua_toboolean(state, 4) != 0);
    }
    return 0;
}

// A rectangle, and whether to build the mirrors (true when left out).
int CollisionFrame::ScriptSetBoundingRectangle(CollisionFrame* self, lua_State* state) {
    const int count = ScriptArgumentCount(state);
    const QwRect* rectangle = ToScriptRectangle(state, 1);
    if (count < 1 || count > 2 || !rectangle)
        return 0;
    // Works from a copy, so the update does not depend on the script's rectangle object while the
    // frame is being written.
    const QwRect copy = *rectangle;
    // The count is tested first because lua_toboolean reads a missing argument as false, which
    // would turn the default round.
    self->SetBoundingRectangle(copy, count == 1 || lua_toboolean(state, 2) != 0);
    return 0;
}

// ---- Animation --------------------------------------------------------------------

const ScriptMethodEntry CollisionAnimation::scriptMethods[] = {
    {kScriptName, nullptr},
    {"AddCollisionFrame", &ScriptFunction<CollisionAnimation, &CollisionAnimation::ScriptAddCollisionFrame>},
    {nullptr, nullptr},
};

// The place of a frame in the list is its frame index, so frames must be added in animation order.
bool CollisionAnimation::AddCollisionFrame(CollisionFrame* frame) { return AppendOnce(frames, frame); }

CollisionFrame* CollisionAnimation::GetFrame(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= frames.size())
        return nullptr;
    return frames[static_cast<size_t>(index)];
}

void CollisionAnimation::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void CollisionAnimation::Save(Core::File& file) const {
    file << static_cast<int32_t>(frames.size());
    for (const CollisionFrame* frame : frames)
        frame->Save(file);
}

bool CollisionAnimation::Load(Core::File& file) {
    int32_t count = 0;
    // Frames vary in length, so only the smallest size can be checked here; each frame then checks
    // its own element counts.
    if (!ReadRecordCount(file, count, kFrameRecordMinimum))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CollisionFrame* frame = new ("Collision_Utilities", __LINE__) CollisionFrame();
        frames.push_back(frame);
        if (!frame->Load(file))
            return false;
    }
    return true;
}

int CollisionAnimation::ScriptAddCollisionFrame(CollisionAnimation* self, lua_State* state) {
    // An argument that yields null is ignored by the append, and the script gets no return value
    // to tell it so.
    self->AddCollisionFrame(ToScriptObject<CollisionFrame>(state, 1));
    return 0;
}

// ---- Actor ------------------------------------------------------------------------

const ScriptMethodEntry CollisionActor::scriptMethods[] = {
    {kScriptName, nullptr},
    {"AddCollisionAnimation", &ScriptFunction<CollisionActor, &CollisionActor::ScriptAddCollisionAnimation>},
    {nullptr, nullptr},
};

bool CollisionActor::AddCollisionAnimation(CollisionAnimation* animation) {
    return AppendOnce(animations, animation);
}

CollisionFrame* CollisionActor::GetFrame(int32_t animationIndex, int32_t frameIndex) const {
    if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= animations.size())
        return nullptr;
    // Listed animations are never null, as AppendOnce refuses null and Load lists only new
    // objects, so no check is needed before the call.
    return animations[static_cast<size_t>(animationIndex)]->GetFrame(frameIndex);
}

void CollisionActor::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void CollisionActor::Save(Core::File& file) const {
    file << static_cast<int32_t>(animations.size());
    for (const CollisionAnimation* animation : animations)
        animation->Save(file);
}

bool CollisionActor::Load(Core::File& file) {
    int32_t count = 0;
    // An animation without frames is just its own 4-byte count, which makes that the smallest
    // possible record.
    if (!ReadRecordCount(file, count, kCountSize))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CollisionAnimation* animation = new ("Collision_Utilities", __LINE__) CollisionAnimation();
        animations.push_back(animation);
        if (!animation->Load(file))
            return false;
    }
    return true;
}

int CollisionActor::ScriptAddCollisionAnimation(CollisionActor* self, lua_State* state) {
    self->AddCollisionAnimation(ToScriptObject<CollisionAnimation>(state, 1));
    return 0;
}

// Dynamic objects keep plain pointers to the actor and its current frame, so they must release
// their collision data before this runs.
void DeleteCollisionActor(CollisionActor* actor) {
    if (!actor)
        return;
    // Everything is gathered before the first delete, because the frames are reached through the
    // animations. A frame listed by two animations enters the set once and is deleted once.
    PoolVector<CollisionFrame*> frames;
    PoolVector<CollisionAnimation*> animations;
    for (CollisionAnimation* animation : actor->GetAnimations()) {
        AppendOnce(animations, animation);
        for (CollisionFrame* frame : animation->GetFrames())
            AppendOnce(frames, frame);
    }
    for (CollisionFrame* frame : frames)
        delete frame;
    for (CollisionAnimation* animation : animations)
        delete animation;
    delete actor;
}

}  // namespace Collision2D
