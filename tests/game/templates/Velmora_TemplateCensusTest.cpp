// The census of every level's template rows: each row's class makes
// templates, its animations match its collision actor's, it has a body
// exactly where its actor's kinds get one in that level, and its pictures
// and fonts exist among the generated resources.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "PAL_Platform.h"
#include "Velmora_CollisionActorTable.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_TemplateClasses.h"
#include "Velmora_TemplateRows.h"

namespace {

bool ResourceExists(const std::string& relativePath) {
    struct stat status {};
    return stat((std::string(PAL::GetExecutableDirectory()) + "/Resources/" + relativePath).c_str(), &status) == 0;
}

// A font path as the rows give it, "\Resources\Fonts\X\X", below Resources/.
std::string FontFile(const std::string& font, const char* extension) {
    std::string path = font.substr(std::string("\\Resources\\").size()) + extension;
    for (char& character : path) {
        if (character == '\\')
            character = '/';
    }
    return path;
}

void CheckSpriteRow(const TemplateRow& row, uint32_t level) {
    EXPECT_NE(FindSpriteConstructor(row.className), nullptr) << row.className;
    ASSERT_GE(row.actorIndex, 0);
    ASSERT_LT(row.actorIndex, static_cast<int32_t>(MyLevelFactory::kActorCount));
    const CollisionActorRow& actor = CollisionActorRows()[static_cast<size_t>(row.actorIndex)];
    ASSERT_EQ(row.animations.size(), actor.Animations().size());
    for (size_t i = 0; i < row.animations.size(); ++i) {
        const AnimationRow& animation = row.animations[i];
        EXPECT_EQ(animation.FrameTimes().size(), static_cast<size_t>(actor.Animations()[i].frames)) << animation.name;
        EXPECT_LE(animation.FrameTimes().size(), static_cast<size_t>(animation.columns * animation.rows));
        EXPECT_EQ(animation.picture, actor.Animations()[i].picture);
        EXPECT_TRUE(ResourceExists("Animations/" + animation.picture)) << animation.picture;
    }
    const ActorBody body = actor.BodyIn(level);
    EXPECT_EQ(row.hasBody, body != ActorBody::None);
    if (row.hasBody) {
        EXPECT_EQ(row.body.actor, row.actorIndex);
        EXPECT_EQ(row.body.geometry, body == ActorBody::Geometry);
    }
}

void CheckTextRow(const TemplateRow& row) {
    EXPECT_NE(FindTextConstructor(row.className), nullptr) << row.className;
    EXPECT_TRUE(row.animations.empty());
    EXPECT_FALSE(row.hasBody);
    EXPECT_TRUE(ResourceExists(FontFile(row.font, ".fbf"))) << row.font;
    EXPECT_TRUE(ResourceExists(FontFile(row.font, ".png"))) << row.font;
}

TEST(TemplateCensus, EveryRowOfEveryLevelFitsItsClassActorAndResources) {
    for (uint32_t level = 0; level < MyLevelFactory::kLevelCount; ++level) {
        for (const Placement& placement : MyLevelFactory::Composition(level)) {
            const TemplateRow& row = *placement.row;
            SCOPED_TRACE(MyLevelFactory::GetLevelName(level) + " " + row.name);
            if (row.IsText())
                CheckTextRow(row);
            else
                CheckSpriteRow(row, level);
        }
    }
}

// Every level with its template count and the rows that get a body where
// this side has collision authority.
TEST(TemplateCensus, LevelsHoldTheirCountsOfTemplatesAndBodies) {
    const struct {
        uint32_t level;
        size_t templates;
        size_t bodies;
    } counts[] = {
        {MyLevelFactory::kLevel1, 65, 35},      {MyLevelFactory::kLevelMainMenu, 23, 6},
        {MyLevelFactory::kLevel2, 80, 45},      {MyLevelFactory::kLevel3, 92, 59},
        {MyLevelFactory::kLevelIntro, 5, 0},
    };
    for (const auto& count : counts) {
        SCOPED_TRACE(MyLevelFactory::GetLevelName(count.level));
        const std::vector<Placement>& composition = MyLevelFactory::Composition(count.level);
        EXPECT_EQ(composition.size(), count.templates);
        size_t bodies = 0;
        for (const Placement& placement : composition)
            bodies += placement.row->hasBody ? 1 : 0;
        EXPECT_EQ(bodies, count.bodies);
    }
}

}  // namespace
