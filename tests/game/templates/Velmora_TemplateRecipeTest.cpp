// The template recipe in its three variants: a sprite with a body (and the
// same row without collision authority), a sprite without one, and a text;
// and how a frame-time list takes its sheet's cells.

#include <gtest/gtest.h>

#include "Collision_DynamicObject.h"
#include "Engine_SpriteAnimation.h"
#include "Velmora_BSprite.h"
#include "Velmora_Player.h"
#include "Velmora_TemplateRecipe.h"
#include "Velmora_skill_text.h"
#include "VelmoraTestSupport.h"

namespace {

// One run of 20 frames fills the 5 by 4 sheet exactly. The actor number 13 stands in both Body and
// ActorIndex and has to agree. Playing and looping are left unsaid, so this row also shows their
// defaults.
const TemplateRow kPlayer = TemplateRow::Sprite("PlayerInstance", "Player")
                                .Animation("PLAYER", "PLAYER.png", 5, 4, {{20, 0.001f}})
                                .Body(13, 1, 8.0f, 0)
                                .ActorIndex(13)
                                .Z(0.2f);
// Has an actor but no Body call, so it gets no body even when built with authority. Stopped and
// NoLoop turn off the two defaults that the player row keeps.
const TemplateRow kShotBurst =
    TemplateRow::Sprite("PlayerBulletExplodeInstance", "PlayerBulletExplode")
        .Animation("PLAYER_BULLET_EXPLODE", "PLAYER_BULLET_EXPLODE.png", 3, 3, {{9, 0.02f}})
        .ActorIndex(19)
        .Stopped()
        .NoLoop()
        .Z(0.3f);
const TemplateRow kSkillText =
    TemplateRow::Text("skill", "skill_text", "\\Resources\\Fonts\\DefaultFont0\\DefaultFont0", "MyText").Z(0.5f);
// Two runs of frame times, 1 + 30 = 31 frames on a sheet of 36 cells, so the last row is only
// begun and the change of time falls inside the first row.
const TemplateRow kBlackHole = TemplateRow::Sprite("BlackHoleInstance", "BlackHole")
                                   .Animation("BLACKHOLE2", "BLACKHOLE2.png", 6, 6, {{1, 0.2f}, {30, 0.1f}})
                                   .ActorIndex(20)
                                   .NoLoop();

class TemplateRecipe : public VelmoraTest::VelmoraSuite {
protected:
    void SetUp() override {
        VelmoraSuite::SetUp();
        // The tests stand on the intro level, while Make names the first stage as the level to
        // build for. The finished templates are looked up in the factory's layer1.
        harness->GoTo(MyLevelFactory::kLevelIntro);
    }
    static MyLevelFactory& Factory() { return *harness->factory; }
    // Builds one template and casts it to the class the test wants. A failed build and an object
    // of another class both come back as null, and EXPECT_NE does not stop the test, so callers
    // must check the result before using it.
    template <class T>
    static T* Make(const TemplateRow& row, float x, float y, bool authority = true) {
        Quarrow::GameObject* object = CreateTemplate(Factory(), MyLevelFactory::kLevel1, Placement(row, x, y), authority);
        EXPECT_NE(object, nullptr);
        return dynamic_cast<T*>(object);
    }
};

TEST_F(TemplateRecipe, BuildsASpriteWithItsBodyOnlyWithCollisionAuthority) {
    // Both rounds build into the same layer, so in the second one the player of the first is still
    // there under the same name. That is why the newest is taken from the back of the list.
    for (const bool authority : {true, false}) {
        SCOPED_TRACE(authority);
        Player* player = Make<Player>(kPlayer, 586.0f, 249.0f, authority);
        ASSERT_NE(player, nullptr);
        // Found under its name, after any template of that name made before it.
        std::vector<Core::Object*> named;
        Factory().layer1->GetGameObjectsByName("PlayerInstance", named);
        ASSERT_FALSE(named.empty());
        EXPECT_EQ(named.back(), player);
        EXPECT_EQ(player->IsTemplate, 1);
        EXPECT_EQ(player->GetPositionX(), 586.0f);
        EXPECT_EQ(player->GetPositionY(), 249.0f);
        EXPECT_EQ(player->GetZOrder(), 0.2f);
        EXPECT_EQ(player->GetOpacity(), 1.0f);
        // Checked in both rounds: the actor number stays on the sprite even when no body is made
        // from it.
        EXPECT_EQ(player->GetCollisionActorIndex(), 13);
        const Engine::Sprite* render = player->GetRenderSprite();
        EXPECT_TRUE(render->IsPlaying());
        EXPECT_TRUE(render->GetLoop());
        EXPECT_EQ(player->GetCurrentFrameIndex(), 0u);
        EXPECT_EQ(player->GetFramesCount(0), 20u);
        // Frames count from 0, so 19 is the last of the 20 and shows that the run's time reaches
        // its end.
        EXPECT_EQ(player->GetFrameDelay(0, 19), 0.001f);
        EXPECT_TRUE(player->GetVisible());

        const Collision2D::DynamicObject* body = player->GetCollisionObject();
        if (authority) {
            ASSERT_NE(body, nullptr);
            // The body refers to the factory's own actor 13, compared by pointer, not to an equal
            // copy.
            EXPECT_EQ(body->GetCollisionActor(), Factory().collisionActors[13]);
            uint32_t index = 0;
            uint8_t layer = 0;
            uint8_t z = 0;
            // The collision id packs index, layer and depth into one number. Only the layer part
            // is compared, and it must be that of the layer the template was put in.
            Collision2D::SplitObjectId(player->GetCollisionId(), index, layer, z);
            EXPECT_EQ(layer, Factory().layer1->GetCollisionId());
        } else {
            EXPECT_EQ(body, nullptr);
        }
    }
}

TEST_F(TemplateRecipe, BuildsASpriteWithoutBodyAndATextWithoutAnimation) {
    // Asked for as the base class; the class name below shows that the row's own class was made.
    auto* burst = Make<BSprite>(kShotBurst, 605.0f, 134.0f);
    ASSERT_NE(burst, nullptr);
    EXPECT_STREQ(burst->GetClassName(), "PlayerBulletExplode");
    EXPECT_EQ(burst->GetCollisionObject(), nullptr);
    EXPECT_EQ(burst->GetCollisionActorIndex(), 19);
    EXPECT_FALSE(burst->GetRenderSprite()->IsPlaying());
    EXPECT_FALSE(burst->GetRenderSprite()->GetLoop());

    auto* text = Make<skill_text>(kSkillText, 10.0f, -20.0f);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetName(), "skill");
    EXPECT_EQ(text->GetText(), "MyText");
    EXPECT_TRUE(text->GetVisible());
    // The row gives neither opacity nor scale, so these are the values a text gets without them.
    EXPECT_EQ(text->GetOpacity(), 1.0f);
    EXPECT_EQ(text->GetScaleX(), 1.0f);
    EXPECT_EQ(text->GetScaleY(), 1.0f);
    EXPECT_EQ(text->GetZOrder(), 0.5f);
    EXPECT_EQ(text->GetPositionX(), 10.0f);
    EXPECT_EQ(text->GetCollisionObject(), nullptr);
}

TEST_F(TemplateRecipe, TakesASheetsCellsRowByRowForItsFrameTimes) {
    auto* blackHole = Make<BSprite>(kBlackHole, 0.0f, 0.0f);
    ASSERT_NE(blackHole, nullptr);
    const Core::SmartPointer<Engine::SpriteAnimation> animation = blackHole->GetRenderSprite()->GetAnimation(0);
    ASSERT_EQ(animation->GetFramesCount(), 31u);
    struct Cell {
        size_t frame;
        uint32_t column;
        uint32_t row;
        float seconds;
    };
    // With 6 columns, frame i lies in column i % 6 of row i / 6: frame 6 opens the second row,
    // frame 29 is column 5 of row 4, and frame 30 starts row 5. Frame 0 alone has the first run's
    // 0.2 seconds; from frame 1 on the second run's 0.1 applies.
    for (const Cell& cell : {Cell{0, 0, 0, 0.2f}, Cell{1, 1, 0, 0.1f}, Cell{5, 5, 0, 0.1f}, Cell{6, 0, 1, 0.1f},
                             Cell{29, 5, 4, 0.1f}, Cell{30, 0, 5, 0.1f}}) {
        SCOPED_TRACE(cell.frame);
        const Engine::SpriteFrame* frame = animation->GetFrame(static_cast<uint32_t>(cell.frame));
        EXPECT_EQ(frame->column, cell.column);
        EXPECT_EQ(frame->row, cell.row);
        EXPECT_EQ(frame->duration, cell.seconds);
    }
}

TEST_F(TemplateRecipe, MakesNothingOfAnUnknownClass) {
    // The row is complete apart from its class, so the class name is what makes the build fail.
    const TemplateRow unknown = TemplateRow::Sprite("Nobody", "NoSuchClass").Animation("X", "X.png", 1, 1, {{1, 1}});
    EXPECT_EQ(CreateTemplate(Factory(), MyLevelFactory::kLevel1, Placement(unknown, 0.0f, 0.0f), true), nullptr);
    // A refused row must not leave a half-made object in the layer either.
    EXPECT_EQ(Factory().layer1->FindGameObject<Quarrow::GameObject>("Nobody"), nullptr);
}

}  // namespace
