// The collision actors of every sprite kind: what the game's list holds after
// a build, their mirror images, their order across level builds, and their
// agreement with the sheets the resource generator draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Collision_Actor.h"
#include "Tools_ResourceTables.h"
#include "VelmoraTestSupport.h"
#include "Velmora_CollisionActorTable.h"

namespace {

using Collision2D::CollisionActor;
using Collision2D::CollisionAnimation;
using Collision2D::CollisionFrame;
using Collision2D::MirrorVariant;
using Collision2D::QwRect;

// The tests compare the collision actors a level build registers with the game against three
// sources: literal numbers, the rows of the actor table and the resource generator's sheets.
// Actors and Frame fetch from the suite's running game, building its first level when there is
// none, and the case tables pick single shapes and mirror images. An actor is known by its
// position k, which has to agree between the game's list, the factory's array and the table. The
// last tests need no running game and read the factory or the tables alone. Actor pointers go
// stale at the next build, so they are fetched anew after each one.
constexpr size_t kActors = MyLevelFactory::kActorCount;

class CollisionActorsTest : public VelmoraTest::VelmoraSuite {
protected:
    // The actors of the level the shared game runs, built on first use.
    static std::vector<CollisionActor*> Actors() {
        // A new game has no level, and so no actors, until its first frame has run.
        if (!Game().GetCurrentLevel())
            harness->Step();
        std::vector<CollisionActor*> actors;
        Game().GetCollisionAssets(actors);
        return actors;
    }

    // A missing actor or frame is reported and answered with an empty frame, so the caller always
    // gets a valid reference. The reference to a real frame holds only until the next build frees
    // the actors.
    static const CollisionFrame& Frame(size_t k, int32_t animation, int32_t frame) {
        // It is static so that the reference returned on failure outlives the call.
        static const CollisionFrame none;
        const std::vector<CollisionActor*> actors = Actors();
        const CollisionFrame* found = k < actors.size() ? actors[k]->GetFrame(animation, frame) : nullptr;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_NE(found, nullptr) << "actor " << k << " animation " << animation << " frame " << frame;
        return found ? *found : none;
    }
};

// Exact comparison works because the coordinates are whole numbers, which a float holds exactly.
// Negating 0 in a mirror image gives -0, which still equals 0.
bool SamePoint(const Math::Point2D& a, const Math::Point2D& b) { return a.x == b.x && a.y == b.y; }

TEST_F(CollisionActorsTest, CensusOfAllActors) {
    const std::vector<CollisionActor*> actors = Actors();
    ASSERT_EQ(actors.size(), kActors);

    size_t animations = 0, frames = 0, circles = 0, segments = 0, hotSpots = 0, nonZeroUserIds = 0;
    // Frames by their segments and circles.
    std::map<std::pair<size_t, size_t>, size_t> compositions;
    for (const CollisionActor* actor : actors) {
        animations += actor->GetAnimations().size();
        for (const CollisionAnimation* animation : actor->GetAnimations()) {
            for (const CollisionFrame* frame : animation->GetFrames()) {
                ++frames;
                circles += frame->GetCircles().size();
                segments += frame->GetLineSegments().size();
                hotSpots += frame->GetHotSpots().size();
                // A key not seen before starts at 0, so the map ends with one entry for each
                // combination that occurs.
                ++compositions[{frame->GetLineSegments().size(), frame->GetCircles().size()}];
                for (const auto* circle : frame->GetCircles())
                    nonZeroUserIds += circle->userId != 0;
                for (const auto* segment : frame->GetLineSegments())
                    nonZeroUserIds += segment->userId != 0;
            }
        }
    }
    // The totals follow from the compositions below: 645 + 477 + 105 + 8 = 1235 frames, 477 + 105
    // = 582 circles and 2 * 105 + 4 * 8 = 242 segments. A change of shapes has to alter both sets
    // of numbers together.
    EXPECT_EQ(animations, 94u);
    EXPECT_EQ(frames, 1235u);
    EXPECT_EQ(circles, 582u);
    EXPECT_EQ(segments, 242u);
    EXPECT_EQ(hotSpots, 0u);
    EXPECT_EQ(nonZeroUserIds, 0u);
    const std::map<std::pair<size_t, size_t>, size_t> expected = {
        {{0, 0}, 645},  // rectangle only
        {{0, 1}, 477},  // one circle
        {{2, 1}, 105},  // two segments and a circle
        {{4, 0}, 8},    // four segments
    };
    // Comparing whole maps also catches a combination that is not listed, such as a frame with one
    // segment.
    EXPECT_EQ(compositions, expected);
}

// Every frame holds its row's rectangle and, in order, its animation's
// segments and circles: the builder reads the table and nothing else.
TEST_F(CollisionActorsTest, EveryFrameHoldsItsRow) {
    const std::vector<CollisionActor*> actors = Actors();
    const std::vector<CollisionActorRow>& rows = CollisionActorRows();
    ASSERT_EQ(rows.size(), kActors);
    ASSERT_EQ(actors.size(), kActors);
    for (size_t k = 0; k < kActors; ++k) {
        const CollisionActorRow& row = rows[k];
        // Actor k is checked against row k throughout, so a row out of its place would make all
        // later comparisons meaningless.
        ASSERT_EQ(row.Number(), static_cast<int32_t>(k));
        // The sizes are asserted before the loops because both lists are read with the same index.
        ASSERT_EQ(actors[k]->GetAnimations().size(), row.Animations().size()) << "actor " << k;
        for (size_t a = 0; a < row.Animations().size(); ++a) {
            const ActorAnimationRow& animation = row.Animations()[a];
            const CollisionAnimation* built = actors[k]->GetAnimations()[a];
            ASSERT_EQ(built->GetFrames().size(), static_cast<size_t>(animation.frames)) << "actor " << k;
            for (int32_t f = 0; f < animation.frames; ++f) {
                const CollisionFrame* frame = built->GetFrames()[f];
                SCOPED_TRACE("actor " + std::to_string(k) + " animation " + std::to_string(a) + " frame " +
                             std::to_string(f));
                // The row's rectangle depends on the frame number alone, so two animations of one
                // actor share their rectangles frame by frame.
                EXPECT_EQ(frame->GetBoundingRectangle(Collision2D::kNoFlip), row.FrameRectangle(f));
                ASSERT_EQ(frame->GetLineSegments().size(), animation.segments.size());
                for (size_t s = 0; s < animation.segments.size(); ++s) {
                    // Only the unmirrored shapes are compared with the table; the mirror images
                    // have their own tests with literal values.
                    const Math::LineSegment2D& segment = frame->GetLineSegments()[s]->lineSegmentNoFlip;
                    EXPECT_TRUE(SamePoint(segment.pointA, animation.segments[s].start));
                    EXPECT_TRUE(SamePoint(segment.pointB, animation.segments[s].end));
                }
                ASSERT_EQ(frame->GetCircles().size(), animation.circles.size());
                for (size_t c = 0; c < animation.circles.size(); ++c) {
                    const Math::Circle2D& circle = frame->GetCircles()[c]->circleNoFlip;
                    EXPECT_TRUE(SamePoint(circle.center, animation.circles[c].centre));
                    EXPECT_EQ(circle.radius, animation.circles[c].radius);
                }
            }
        }
    }
}

struct RectangleCase {
    const char* what;
    size_t k;
    int32_t frame;
    MirrorVariant image;
    // The values run top, left, right, bottom, with y pointing up: the screen picture's 384, -512,
    // 512, -384 is 1024 wide and 768 high.
    QwRect expected;
};

TEST_F(CollisionActorsTest, RectanglesAndTheirMirrorImages) {
    // A horizontal flip negates left and right and swaps them. The radio button's frame 1 runs
    // from -36 to 37, so its image runs from -37 to 36 and keeps its width of 73. A vertical flip
    // does the same to top and bottom: the one-pixel picture's 0 and -1 become 1 and 0.
    const RectangleCase cases[] = {
        {"one-pixel picture", 51, 0, Collision2D::kNoFlip, {0, 0, 1, -1}},
        {"one-pixel picture flipped horizontally", 51, 0, Collision2D::kHFlip, {0, -1, 0, -1}},
        {"one-pixel picture flipped both ways", 51, 0, Collision2D::kHVFlip, {1, -1, 0, 0}},
        {"one-pixel picture flipped vertically", 51, 0, Collision2D::kVFlip, {1, 0, 1, 0}},
        {"radio button, frame 0", 44, 0, Collision2D::kNoFlip, {30, -36, 36, -30}},
        {"radio button, frame 1 a pixel wider", 44, 1, Collision2D::kNoFlip, {30, -36, 37, -30}},
        {"radio button, frame 1 flipped horizontally", 44, 1, Collision2D::kHFlip, {30, -37, 36, -30}},
        {"resume button, frame 1", 40, 1, Collision2D::kNoFlip, {29, -71, 72, -30}},
        {"OK button, frame 1 a pixel lower", 45, 1, Collision2D::kNoFlip, {31, -38, 38, -32}},
        {"screen picture", 0, 0, Collision2D::kNoFlip, {384, -512, 512, -384}},
    };
    for (const RectangleCase& test : cases)
        EXPECT_EQ(Frame(test.k, 0, test.frame).GetBoundingRectangle(test.image), test.expected) << test.what;
}

TEST_F(CollisionActorsTest, PiscesEliteDeathFramesButFourAreAPixelLarger) {
    // This one measures 134 by 134 pixels. The larger one adds a pixel on the right and one at the
    // bottom, 135 by 135, with its top left corner in the same place.
    const QwRect even(67, -67, 67, -67);
    const QwRect larger(67, -67, 68, -68);
    for (int32_t frame = 0; frame < 25; ++frame) {
        const bool listed = frame == 0 || frame == 4 || frame == 19 || frame == 24;
        EXPECT_EQ(Frame(84, 0, frame).GetBoundingRectangle(Collision2D::kNoFlip), listed ? even : larger)
            << "frame " << frame;
    }
}

struct SegmentCase {
    const char* what;
    size_t k;
    int32_t animation;
    int32_t frame;
    // The segment's place within its frame; the order matters, since the two sides of a body are
    // separate segments.
    size_t index;
    MirrorVariant image;
    Math::Point2D start;
    Math::Point2D end;
};

// A mirrored segment runs from the image of the end to the image of the start.
TEST_F(CollisionActorsTest, SegmentsAndTheirMirrorImages) {
    // The boss's first segment runs from (-31, 0) to (-112, -13). Flipping it horizontally gives
    // (31, 0) and (112, -13), and exchanging the ends makes (112, -13) the start. The frames
    // differ between cases because the frames of one animation carry the same segments.
    const SegmentCase cases[] = {
        {"Aries boss", 14, 0, 0, 0, Collision2D::kNoFlip, {-31, 0}, {-112, -13}},
        {"Aries boss flipped horizontally", 14, 0, 14, 0, Collision2D::kHFlip, {112, -13}, {31, 0}},
        {"Aries boss flipped both ways", 14, 0, 0, 0, Collision2D::kHVFlip, {112, 13}, {31, 0}},
        {"Aries boss flipped vertically", 14, 0, 0, 0, Collision2D::kVFlip, {-112, 13}, {-31, 0}},
        {"Aries boss, second segment", 14, 0, 7, 1, Collision2D::kNoFlip, {116, -13}, {34, 0}},
        {"mad Taurus", 75, 1, 44, 1, Collision2D::kNoFlip, {98, 68}, {34, 5}},
        {"mad Taurus flipped horizontally", 75, 1, 0, 0, Collision2D::kHFlip, {97, 74}, {30, 3}},
        {"previous button without a body", 61, 0, 1, 3, Collision2D::kNoFlip, {60, -26}, {-59, -26}},
        {"next button without a body", 64, 0, 0, 1, Collision2D::kNoFlip, {-36, -20}, {-36, 19}},
    };
    for (const SegmentCase& test : cases) {
        const CollisionFrame& frame = Frame(test.k, test.animation, test.frame);
        // This guards the index below, and it also stops the test when Frame has answered with its
        // empty frame.
        ASSERT_LT(test.index, frame.GetLineSegments().size()) << test.what;
        const Math::LineSegment2D& segment = frame.GetLineSegments()[test.index]->GetVariant(test.image);
        EXPECT_TRUE(SamePoint(segment.pointA, test.start)) << test.what;
        EXPECT_TRUE(SamePoint(segment.pointB, test.end)) << test.what;
    }
}

struct CircleCase {
    const char* what;
    size_t k;
    int32_t animation;
    int32_t frame;
    MirrorVariant image;
    Math::Point2D centre;
    float radius;
};

// Mirroring changes the sign of a centre's coordinates and leaves the radius alone. The player
// ship's (1, 5), flipped both ways, comes from (-1, -5), and the mad Taurus's (1, -30) becomes
// (-1, -30) when flipped horizontally.
TEST_F(CollisionActorsTest, CirclesAndTheirMirrorImages) {
    const CircleCase cases[] = {
        {"elite enemy", 2, 0, 0, Collision2D::kNoFlip, {0, 2}, 18},
        {"elite enemy flipped horizontally", 2, 0, 0, Collision2D::kHFlip, {0, 2}, 18},
        {"elite enemy flipped both ways", 2, 0, 0, Collision2D::kHVFlip, {0, -2}, 18},
        {"elite enemy flipped vertically", 2, 0, 0, Collision2D::kVFlip, {0, -2}, 18},
        {"player ship flipped both ways", 13, 0, 19, Collision2D::kHVFlip, {1, 5}, 10},
        {"Taurus", 75, 0, 0, Collision2D::kNoFlip, {1, -45}, 30},
        {"mad Taurus", 75, 1, 44, Collision2D::kNoFlip, {1, -30}, 35},
        {"mad Taurus flipped horizontally", 75, 1, 3, Collision2D::kHFlip, {-1, -30}, 35},
    };
    for (const CircleCase& test : cases) {
        const CollisionFrame& frame = Frame(test.k, test.animation, test.frame);
        // Exactly one circle is required, so reading the first one leaves none unchecked.
        ASSERT_EQ(frame.GetCircles().size(), 1u) << test.what;
        const Math::Circle2D& circle = frame.GetCircles()[0]->GetVariant(test.image);
        EXPECT_TRUE(SamePoint(circle.center, test.centre)) << test.what;
        EXPECT_EQ(circle.radius, test.radius) << test.what;
    }
}

struct ShapeCountCase {
    size_t k;
    // One entry for each animation, so the length of the list is the expected number of
    // animations.
    std::vector<size_t> framesPerAnimation;
    size_t segments;  // in every frame
    size_t circles;
};

// Taurus's two animations, and the buttons whose templates get no body but
// whose actors carry four segments all the same.
TEST_F(CollisionActorsTest, AnimationsAndShapesPerFrame) {
    // These rows account for two of the census groups: actors 75 and 14 have 45 + 45 + 15 = 105
    // frames with two segments and a circle, and actors 61, 64 and 32 have 2 + 2 + 4 = 8 frames
    // with four segments.
    const ShapeCountCase cases[] = {
        {75, {45, 45}, 2, 1}, {61, {2}, 4, 0}, {64, {2}, 4, 0}, {32, {4}, 4, 0}, {14, {15}, 2, 1}, {19, {9}, 0, 0},
    };
    const std::vector<CollisionActor*> actors = Actors();
    ASSERT_EQ(actors.size(), kActors);
    for (const ShapeCountCase& test : cases) {
        const CollisionActor* actor = actors[test.k];
        ASSERT_EQ(actor->GetAnimations().size(), test.framesPerAnimation.size()) << "actor " << test.k;
        for (size_t a = 0; a < test.framesPerAnimation.size(); ++a) {
            const CollisionAnimation* animation = actor->GetAnimations()[a];
            ASSERT_EQ(animation->GetFrames().size(), test.framesPerAnimation[a]) << "actor " << test.k;
            for (const CollisionFrame* frame : animation->GetFrames()) {
                EXPECT_EQ(frame->GetLineSegments().size(), test.segments) << "actor " << test.k;
                EXPECT_EQ(frame->GetCircles().size(), test.circles) << "actor " << test.k;
            }
        }
    }
    // Shapes on an actor do not mean that its template gets a body; the table's body entry decides
    // that separately.
    EXPECT_FALSE(CollisionActorRows()[61].HasBody());
    EXPECT_FALSE(CollisionActorRows()[64].HasBody());
}

// The game frees the last build's actors before every build; each build
// registers a whole new set, actor k at position k, the factory's entry k the
// same pointer. An index the factory serves no level for builds them too.
TEST_F(CollisionActorsTest, EveryBuildRegistersOneSetInOrder) {
    const std::vector<CollisionActorRow>& rows = CollisionActorRows();
    // An ASSERT in here leaves only the lambda, so a failed build is reported under its own label
    // and the test goes on to the next one.
    const auto expectOneSet = [&](const std::string& after) {
        std::vector<CollisionActor*> actors;
        Game().GetCollisionAssets(actors);
        ASSERT_EQ(actors.size(), kActors) << after;
        for (size_t k = 0; k < kActors; ++k) {
            // The pointers themselves are compared: equal contents would not show that the factory
            // still refers to the actors the game holds.
            EXPECT_EQ(actors[k], harness->factory->collisionActors[k]) << after << ", actor " << k;
            // The actor at position k has row k's animations and rectangle.
            ASSERT_EQ(actors[k]->GetAnimations().size(), rows[k].Animations().size()) << after << ", actor " << k;
            EXPECT_EQ(actors[k]->GetAnimations()[0]->GetFrames().size(),
                      static_cast<size_t>(rows[k].Animations()[0].frames))
                << after << ", actor " << k;
            const CollisionFrame* first = actors[k]->GetFrame(0, 0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetBoundingRectangle(Collision2D::kNoFlip), rows[k].FrameRectangle(0))
                << after << ", actor " << k;
        }
    };

    // Called for its effect alone, which is to make sure a first level has been built.
    Actors();
    expectOneSet("the first build");
    harness->GoTo(MyLevelFactory::kLevelMainMenu);
    ASSERT_NE(Game().GetCurrentLevel(), nullptr);
    expectOneSet("the main menu's build");
    harness->GoTo(MyLevelFactory::kLevelIntro);
    ASSERT_NE(Game().GetCurrentLevel(), nullptr);
    expectOneSet("the start-up level's build");

    // As the game does before a build. The start-up level's templates have no
    // collision body, so none refers to the freed actors meanwhile.
    for (const uint32_t index : {5u, static_cast<uint32_t>(-1)}) {
        // Calling the factory directly bypasses the game's own freeing. Without this line the new
        // set would be added to the old one and the list would hold twice kActors.
        Game().FreeCollisionAssets();
        // No level comes back, yet the full set is registered, so the actors are built whether or
        // not the index is valid. The second index, -1 as unsigned, is the largest a uint32_t
        // holds.
        EXPECT_EQ(harness->factory->CreateLevel(index), nullptr) << "index " << index;
        expectOneSet("a build for index " + std::to_string(index));
    }
    // A regular build must cope with actors left by the direct calls: it frees them and again ends
    // with one set.
    harness->GoTo(MyLevelFactory::kLevelIntro);
    expectOneSet("the build after them");
}

TEST(CollisionActorsWithoutGame, BuildNothingAndLeaveEveryEntryNull) {
    // The test depends on no game running, since a live instance would receive the actors and the
    // entries would not be null.
    ASSERT_EQ(Quarrow::Game::GetInstance(), nullptr);
    MyLevelFactory factory;
    // What a last build would have left there.
    CollisionActor stale;
    // Filling the entries with a non-null pointer first makes the nulls below proof that the call
    // cleared them, not that they were never set.
    for (CollisionActor*& actor : factory.collisionActors)
        actor = &stale;
    factory.CreateCollisionActors();
    for (const CollisionActor* actor : factory.collisionActors)
        EXPECT_EQ(actor, nullptr);
}

// The templates of 43 actors get no body; three actors get their rectangle
// body in some levels only.
TEST(CollisionActorTable, BodiesOfTheTemplates) {
    const std::vector<CollisionActorRow>& rows = CollisionActorRows();
    ASSERT_EQ(rows.size(), kActors);
    std::vector<int32_t> withoutBody;
    for (const CollisionActorRow& row : rows)
        if (!row.HasBody())
            withoutBody.push_back(row.Number());
    // The rows are walked in number order, so the list is ascending and a new entry has to go in
    // its place. Actors 29, 41 and 70 are absent although some levels give them no body: a body in
    // one level is enough for HasBody.
    const std::vector<int32_t> expected = {0,  19, 20, 21, 28, 30, 31, 33, 34, 36, 37, 38, 39, 40, 42,
                                           43, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58,
                                           59, 60, 61, 62, 63, 64, 65, 71, 72, 73, 90, 91, 92};
    EXPECT_EQ(withoutBody, expected);

    struct LevelBody {
        size_t k;
        uint32_t level;
        ActorBody body;
    };
    // Actors 29 and 41 are opposites in the three stages, and 70 changes between the second and
    // the third. Actors 13 and 44 stand for rows whose body comes from the geometry and from the
    // rectangle.
    const LevelBody cases[] = {
        {29, MyLevelFactory::kLevel1, ActorBody::Rectangle}, {29, MyLevelFactory::kLevel2, ActorBody::None},
        {29, MyLevelFactory::kLevel3, ActorBody::Rectangle}, {41, MyLevelFactory::kLevel1, ActorBody::None},
        {41, MyLevelFactory::kLevel2, ActorBody::Rectangle}, {41, MyLevelFactory::kLevel3, ActorBody::None},
        {70, MyLevelFactory::kLevel2, ActorBody::None},      {70, MyLevelFactory::kLevel3, ActorBody::Rectangle},
        {13, MyLevelFactory::kLevel2, ActorBody::Geometry},  {44, MyLevelFactory::kLevelMainMenu, ActorBody::Rectangle},
    };
    for (const LevelBody& test : cases)
        EXPECT_EQ(rows[test.k].BodyIn(test.level), test.body) << "actor " << test.k << " in level " << test.level;
}

// The generator draws one sheet per sprite animation: its frames are the
// actor animation's frames, its cell the actor's largest rectangle (the
// one-pixel frames included) and its drawn circle the actor's circle.
TEST(CollisionActorTable, AgreesWithTheGeneratedSheets) {
    std::map<std::string, const Tools::SheetEntry*> sheets;
    for (const Tools::SheetEntry& sheet : Tools::Sheets())
        sheets[sheet.file] = &sheet;

    // Counts the animations that found their sheet. A sheet no animation names would leave this
    // below the number of sheets.
    size_t sheetsMatched = 0;
    for (const CollisionActorRow& row : CollisionActorRows()) {
        // The largest size is taken over all animations first, because each sheet of the actor is
        // then held to the same cell. With frames of 134 and 135 pixels, as actor 84 has, the cell
        // must be 135.
        float width = 0, height = 0;
        for (const ActorAnimationRow& animation : row.Animations()) {
            for (int32_t frame = 0; frame < animation.frames; ++frame) {
                const QwRect& rectangle = row.FrameRectangle(frame);
                width = std::max(width, rectangle.right - rectangle.left);
                height = std::max(height, rectangle.top - rectangle.bottom);
            }
        }
        for (const ActorAnimationRow& animation : row.Animations()) {
            SCOPED_TRACE("actor " + std::to_string(row.Number()) + ", " + animation.picture);
            const auto found = sheets.find(animation.picture);
            // The iterator is dereferenced next, so a picture without a sheet has to end the test
            // here.
            ASSERT_NE(found, sheets.end());
            const Tools::SheetEntry& sheet = *found->second;
            ++sheetsMatched;
            EXPECT_EQ(sheet.frames, animation.frames);
            // The grid may have cells to spare but never fewer than the frames need: 15 frames fit
            // in 4 by 4 but not in 7 by 2.
            EXPECT_GE(sheet.columns * sheet.rows, sheet.frames);
            EXPECT_EQ(static_cast<float>(sheet.cellWidth), width);
            EXPECT_EQ(static_cast<float>(sheet.cellHeight), height);
            // An animation without circles must match a sheet whose circle is all zeros. Taking
            // the first circle is enough, as the census finds no frame with more than one.
            const ActorCircle circle =
                animation.circles.empty() ? ActorCircle{{0, 0}, 0} : animation.circles.front();
            EXPECT_EQ(sheet.circleX, circle.centre.x);
            EXPECT_EQ(sheet.circleY, circle.centre.y);
            EXPECT_EQ(sheet.circleRadius, circle.radius);
        }
    }
    // Every sheet belongs to an actor.
    EXPECT_EQ(sheetsMatched, Tools::Sheets().size());
}

}  // namespace
