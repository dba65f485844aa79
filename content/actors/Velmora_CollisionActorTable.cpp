/*
 * Holds the collision data of the actors as a table that is built once and then only read. Each
 * row is written as a chain of calls: Actor creates it, and the methods that follow change that
 * row and return it. The chain has one fixed order: segments and circles go to the animation added
 * last, so a Sheet call must come before them. Readers get the table from CollisionActorRows and
 * ask a row which rectangle a frame has and which body the actor has in a level; both answers fall
 * back to the row's general values when no exception applies.
 */
#include "Velmora_CollisionActorTable.h"

#include <algorithm>

#include "Velmora_MyLevelFactory.h"

// Starts a new animation with no segments or circles; the Segment and Circle calls after it fill
// this one until the next Sheet. A row can have several animations, as actor 75 does.
CollisionActorRow& CollisionActorRow::Sheet(const char* picture, int32_t frames) {
    animations.push_back({picture, frames, {}, {}});
    return *this;
}

// Makes a rectangle centred on the origin from half sizes, with y upward. Box(12, 16) gives top
// 16, left -12, right 12 and bottom -16.
CollisionActorRow& CollisionActorRow::Box(float halfWidth, float halfHeight) {
    return Rectangle(halfHeight, -halfWidth, halfWidth, -halfHeight);
}

// The order is top, left, right, bottom, the same as in QwRect and in the braces given to
// InFrames. The rectangle belongs to the row, not to one animation, so its place in the chain is
// free; a second call replaces the first.
CollisionActorRow& CollisionActorRow::Rectangle(float top, float left, float right, float bottom) {
    rectangle = Collision2D::QwRect(top, left, right, bottom);
    return *this;
}

// Gives the listed frames a rectangle of their own. A row holds one such list and one such
// rectangle, so a further call replaces both.
CollisionActorRow& CollisionActorRow::InFrames(std::initializer_list<int32_t> frames,
                                               const Collision2D::QwRect& frameRectangle) {
    oddFrames.assign(frames);
    oddRectangle = frameRectangle;
    oddFramesAreTheRest = false;
    return *this;
}

CollisionActorRow& CollisionActorRow::InFramesBut(std::initializer_list<int32_t> frames,
                                                  const Collision2D::QwRect& frameRectangle) {
    InFrames(frames, frameRectangle);
    // Must come after InFrames, which sets this flag to false. With it set, the list names the
    // frames that keep the row's general rectangle.
    oddFramesAreTheRest = true;
    return *this;
}

CollisionActorRow& CollisionActorRow::Segment(float x1, float y1, float x2, float y2) {
    // Needs an earlier Sheet in the chain: back() on an empty vector is undefined behaviour.
    animations.back().segments.push_back({Math::Point2D(x1, y1), Math::Point2D(x2, y2)});
    return *this;
}

CollisionActorRow& CollisionActorRow::Circle(float x, float y, float radius) {
    // Goes to the same animation as Segment and needs a Sheet before it in the same way.
    animations.back().circles.push_back({Math::Point2D(x, y), radius});
    return *this;
}

CollisionActorRow& CollisionActorRow::BodyOnlyIn(std::initializer_list<uint32_t> levelIndexes) {
    // Replaces the list of levels. An empty list doesn't mean no level: BodyIn then gives the body
    // in all of them.
    bodyLevels.assign(levelIndexes);
    return *this;
}

// Actor 40 lists frame 1, so only frame 1 is odd. Actor 84 lists 0, 4, 19 and 24 through
// InFramesBut, so those four are ordinary and frame 5, for example, is odd. The frame isn't
// compared with the number of frames in the sheet.
bool CollisionActorRow::IsOddFrame(int32_t frame) const {
    const bool listed = std::find(oddFrames.begin(), oddFrames.end(), frame) != oddFrames.end();
    return oddFramesAreTheRest ? !listed : listed;
}

// Returns a reference into the row, valid as long as the row is. For actor 40, frame 0 gives the
// box with top 29, left -71, right 71 and bottom -29; frame 1 gives the one with right 72 and
// bottom -30.
const Collision2D::QwRect& CollisionActorRow::FrameRectangle(int32_t frame) const {
    return IsOddFrame(frame) ? oddRectangle : rectangle;
}

// Actor 29 lists levels 1 and 3, so it has its rectangle body there and None in level 2. A row
// without a list has the same body in each level.
ActorBody CollisionActorRow::BodyIn(uint32_t levelIndex) const {
    if (bodyLevels.empty() || std::find(bodyLevels.begin(), bodyLevels.end(), levelIndex) != bodyLevels.end())
        return body;
    return ActorBody::None;
}

namespace {

using Body = ActorBody;
// Taken from the level factory rather than written as numbers, since BodyIn compares them with the
// level index it is given.
constexpr uint32_t kLevel1 = MyLevelFactory::kLevel1;
constexpr uint32_t kLevel2 = MyLevelFactory::kLevel2;
constexpr uint32_t kLevel3 = MyLevelFactory::kLevel3;

// Returns the row by value. The chained calls then work on that temporary, which lives until the
// end of the whole initializer, long enough to be copied into the list.
CollisionActorRow Actor(int32_t k, ActorBody body) { return CollisionActorRow(k, body); }

}  // namespace

const std::vector<CollisionActorRow>& CollisionActorRows() {
    // Built at the first call and kept; later calls skip the initializer. The rows stand in the
    // order of Actor's first argument, 0 to 92 without gaps, so a row's index equals that number.
    // Body kind and shapes are set independently: actor 18 has a Geometry body but no segment or
    // circle, and actor 24 has a Rectangle body as well as a circle. Actor 75 shows the rule for
    // several sheets: the two segments and the circle after each Sheet belong to that sheet, while
    // its one Box serves both.
    static const std::vector<CollisionActorRow> rows = {
        Actor(0, Body::None).Sheet("BG_GRASSLAND.png", 1).Box(512, 384),
        Actor(1, Body::Geometry).Sheet("BLACKHOLE2.png", 31).Box(150, 150),
        Actor(2, Body::Geometry).Sheet("ELITE1.png", 1).Box(40, 40).Circle(0, 2, 18),
        Actor(3, Body::Geometry).Sheet("TERRORIST.png", 1).Box(40, 40).Circle(0, 2, 18),
        Actor(4, Body::Geometry).Sheet("ENEMY1.png", 1).Box(40, 40).Circle(-1, 2, 18),
        Actor(5, Body::Geometry).Sheet("BULLET_RED_SMALL.png", 1).Box(50, 50).Circle(0, 0, 7),
        Actor(6, Body::Geometry).Sheet("BULLET_RED_BIG.png", 1).Box(175, 175).Circle(0, 2, 24),
        Actor(7, Body::Geometry).Sheet("BULLET_YELLOW_SMALL.png", 1).Box(50, 50).Circle(0, 0, 7),
        Actor(8, Body::Geometry).Sheet("BULLET_BLUE_SMALL.png", 1).Box(50, 50).Circle(0, 0, 7),
        Actor(9, Body::Geometry).Sheet("BULLET_YELLOW_BIG.png", 1).Box(175, 175).Circle(0, 2, 24),
        Actor(10, Body::Geometry).Sheet("BULLET_BLUE_BIG.png", 1).Box(175, 175).Circle(0, 2, 24),
        Actor(11, Body::Geometry).Sheet("LEO_NORMAL.png", 59).Box(40, 40).Circle(0, -7, 19),
        Actor(12, Body::Geometry).Sheet("LEO_ELITE.png", 60).Box(40, 40).Circle(0, -6, 19),
        Actor(13, Body::Geometry).Sheet("PLAYER.png", 20).Box(55, 55).Circle(-1, -5, 10),
        Actor(14, Body::Geometry).Sheet("ARIES_BOSS.png", 15).Box(125, 125)
            .Segment(-31, 0, -112, -13).Segment(116, -13, 34, 0).Circle(1, -26, 33),
        Actor(15, Body::Geometry).Sheet("FLAME.png", 1).Box(50, 50).Circle(0, 0, 8),
        Actor(16, Body::Geometry).Sheet("FIREBOMB.png", 1).Box(30, 30).Circle(2, 0, 11),
        Actor(17, Body::Geometry).Sheet("PLAYER_BULLET.png", 1).Box(50, 50).Circle(-1, 2, 10),
        Actor(18, Body::Geometry).Sheet("TERRORIST_EXPLODE.png", 36).Box(40, 40),
        Actor(19, Body::None).Sheet("PLAYER_BULLET_EXPLODE.png", 9).Box(10, 10),
        Actor(20, Body::None).Sheet("BBY_EXPLOSION.png", 6).Box(175, 175),
        Actor(21, Body::None).Sheet("COMBOCIRCLE.png", 4).Box(55, 55),
        Actor(22, Body::Rectangle).Sheet("ARIES_DEATH.png", 61).Box(125, 125),
        Actor(23, Body::Geometry).Sheet("FB_EXPLODE.png", 14).Box(150, 150),
        Actor(24, Body::Rectangle).Sheet("WATERWAVE.png", 35).Box(150, 150).Circle(-2, -19, 40),
        Actor(25, Body::Geometry).Sheet("TORNADO.png", 36).Box(150, 150),
        Actor(26, Body::Geometry).Sheet("SHIELD.png", 3).Box(55, 55).Circle(1, 4, 50),
        Actor(27, Body::Geometry).Sheet("METEOR.png", 36).Box(150, 150).Circle(-4, -17, 62),
        Actor(28, Body::None).Sheet("ICE.png", 22).Box(150, 150),
        Actor(29, Body::Rectangle).Sheet("STEAM.png", 30).Box(150, 150).BodyOnlyIn({kLevel1, kLevel3}),
        Actor(30, Body::None).Sheet("HEAL.png", 35).Box(150, 150),
        Actor(31, Body::None).Sheet("PLAYER_DEATH.png", 21).Box(55, 55),
        Actor(32, Body::Geometry).Sheet("CARD_PACK.png", 4).Box(12, 16)
            .Segment(-12, 16, 12, 16).Segment(-12, -16, -12, 16).Segment(12, 16, 12, -16).Segment(12, -16, -12, -16),
        Actor(33, Body::None).Sheet("BOSS_HP_BAR.png", 2).Box(350, 8),
        Actor(34, Body::None).Sheet("HPLOW.png", 1).Box(512, 384),
        Actor(35, Body::Rectangle).Sheet("PLAYER_HP_BOT.png", 1).Box(350, 8),
        Actor(36, Body::None).Sheet("UI_BORDER.png", 1).Box(512, 384),
        Actor(37, Body::None).Sheet("BOSS_INCOMING_TEXT.png", 1).Box(267, 48),
        Actor(38, Body::None).Sheet("PLAYER_HP_TOP.png", 1).Box(350, 8),
        Actor(39, Body::None).Sheet("PauseMenu.png", 1).Box(512, 384),
        Actor(40, Body::None).Sheet("ResumeBtn.png", 2).Box(71, 29).InFrames({1}, {29, -71, 72, -30}),
        Actor(41, Body::Rectangle).Sheet("menuback.png", 2).Box(110, 32).BodyOnlyIn({kLevel2}),
        Actor(42, Body::None).Sheet("Option.png", 2).Box(67, 33),
        Actor(43, Body::None).Sheet("OptionPage.png", 1).Box(512, 384),
        Actor(44, Body::Rectangle).Sheet("Selection1.png", 2).Box(36, 30).InFrames({1}, {30, -36, 37, -30}),
        Actor(45, Body::None).Sheet("OKBtn.png", 2).Box(38, 31).InFrames({1}, {31, -38, 38, -32}),
        Actor(46, Body::None).Sheet("LOSE_SCREEN.png", 1).Box(512, 384),
        Actor(47, Body::None).Sheet("WIN_SCREEN.png", 1).Box(512, 384),
        Actor(48, Body::None).Sheet("BUTTON_MENU.png", 2).Box(131, 36).InFrames({1}, {36, -131, 131, -37}),
        Actor(49, Body::None).Sheet("BUTTON_NEXT_LEVEL.png", 2).Box(132, 42).InFrames({1}, {42, -132, 133, -43}),
        Actor(50, Body::None).Sheet("BUTTON_REPLAY.png", 2).Box(145, 41).InFrames({1}, {41, -145, 146, -42}),
        Actor(51, Body::None).Sheet("BLACK_PIXEL.png", 1).Rectangle(0, 0, 1, -1),
        Actor(52, Body::None).Sheet("LOADING_SCREEN.png", 1).Box(512, 384),
        Actor(53, Body::None).Sheet("MAINMENU.png", 1).Box(512, 384),
        Actor(54, Body::None).Sheet("MENU_START.png", 2).Box(48, 29),
        Actor(55, Body::None).Sheet("MENU_EXIT.png", 2).Box(44, 30).InFrames({1}, {30, -44, 44, -31}),
        Actor(56, Body::None).Sheet("MENU_HELP.png", 2).Box(94, 33).InFrames({1}, {33, -94, 95, -33}),
        Actor(57, Body::None).Sheet("MENU_OPTION.png", 2).Box(63, 29),
        Actor(58, Body::None).Sheet("MENU_CREDITS.png", 2).Box(62, 28),
        Actor(59, Body::None).Sheet("Credits.png", 1).Box(512, 384),
        Actor(60, Body::None).Sheet("page.png", 3).Box(512, 383),
        Actor(61, Body::None).Sheet("BackBtn.png", 2).Box(60, 26)
            .Segment(-59, 25, 60, 25).Segment(-59, -26, -59, 25).Segment(60, 25, 60, -26).Segment(60, -26, -59, -26),
        Actor(62, Body::None).Sheet("MainMenuBtn.png", 2).Box(90, 28).InFrames({1}, {28, -90, 91, -28}),
        Actor(63, Body::None).Sheet("CreditsBackBtn.png", 2).Box(50, 31).InFrames({1}, {31, -50, 51, -31}),
        Actor(64, Body::None).Sheet("NextBtn.png", 2).Box(36, 20)
            .Segment(-36, 19, 36, 19).Segment(-36, -20, -36, 19).Segment(36, 19, 36, -20).Segment(36, -20, -36, -20),
        Actor(65, Body::None).Sheet("BG_ARENALAND.png", 1).Box(512, 384),
        Actor(66, Body::Rectangle).Sheet("TAURUS_DEATH.png", 61).Box(125, 125),
        Actor(67, Body::Geometry).Sheet("SCORPIO.png", 21).Box(40, 40).Circle(0, -12, 25),
        Actor(68, Body::Geometry).Sheet("SCORPIOELITE.png", 21).Box(40, 40).Circle(1, -15, 22),
        Actor(69, Body::Geometry).Sheet("SAGI.png", 41).Box(40, 40).Circle(0, -7, 20),
        Actor(70, Body::Rectangle).Sheet("SAGI_DEATH.png", 27).Box(40, 40).BodyOnlyIn({kLevel3}),
        Actor(71, Body::None).Sheet("SCROPIO_NORMAL_DEATH.png", 18).Box(40, 40),
        Actor(72, Body::None).Sheet("SCORPIO_ELITE_DEATH.png", 18).Box(40, 40),
        Actor(73, Body::None).Sheet("SAGI_ELITE_DEATH.png", 28).Box(40, 40),
        Actor(74, Body::Geometry).Sheet("SAGIELITE.png", 41).Box(40, 40).Circle(0, -7, 19),
        Actor(75, Body::Geometry).Box(125, 125)
            .Sheet("TAURUS.png", 45).Segment(-35, -25, -103, 72).Segment(41, -25, 108, 71).Circle(1, -45, 30)
            .Sheet("TAURUSMAD.png", 45).Segment(-30, 3, -97, 74).Segment(98, 68, 34, 5).Circle(1, -30, 35),
        Actor(76, Body::Geometry).Sheet("ARROWGREEN.png", 1).Box(40, 40).Circle(-1, -5, 8),
        Actor(77, Body::Geometry).Sheet("ARROWRED.png", 1).Box(40, 40).Circle(0, -6, 9),
        Actor(78, Body::Geometry).Sheet("ARROWBLUE.png", 1).Box(40, 40).Circle(0, -7, 9),
        Actor(79, Body::Geometry).Sheet("ARROWYELLOW.png", 1).Box(40, 40).Circle(0, -6, 9),
        Actor(80, Body::Rectangle).Sheet("BG_VOLCANOLAND.png", 2).Box(512, 384),
        Actor(81, Body::Rectangle).Sheet("GEMENI_DEATH.png", 61).Box(125, 125),
        Actor(82, Body::Rectangle).Sheet("BG_MIST.png", 1).Box(512, 384),
        Actor(83, Body::Geometry).Sheet("PISCESELITE.png", 41).Box(67, 67).Circle(1, 0, 50),
        Actor(84, Body::Geometry).Sheet("PISCESELITEDEATH.png", 25).Box(67, 67)
            .InFramesBut({0, 4, 19, 24}, {67, -67, 68, -68}),
        Actor(85, Body::Geometry).Sheet("PISCES2.png", 41).Box(45, 45).Circle(0, 0, 35),
        Actor(86, Body::Geometry).Sheet("PISCES2DEATH.png", 23).Box(45, 45),
        Actor(87, Body::Geometry).Sheet("PISCES1.png", 41).Box(40, 40).Circle(0, -10, 19),
        Actor(88, Body::Geometry).Sheet("PISCES1DEATH.png", 23).Box(40, 40),
        Actor(89, Body::Geometry).Sheet("BOSS_GEMENI.png", 1).Box(125, 125).Circle(0, 0, 110),
        Actor(90, Body::None).Sheet("QV_LOGO.png", 1).Box(550, 400),
        Actor(91, Body::None).Sheet("KZ_LOGO.png", 1).Box(512, 384),
        Actor(92, Body::None).Sheet("XJ_LOGO.png", 1).Box(381, 111),
    };
    // The reference is to the static table, so callers can keep it, or pointers to its rows,
    // without copying. Being const, the table doesn't grow after it is built, so its rows don't
    // move.
    return rows;
}
