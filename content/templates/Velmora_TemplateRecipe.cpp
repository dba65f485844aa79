/*
 * Builds a level's templates from catalogue rows. CreateTemplate takes a placement, follows its
 * row and makes either a text or a sprite with its animations and perhaps a body, sets it up and
 * adds it to the factory's layer1. TemplatePictureFiles walks the same rows without building
 * anything and lists the pictures they would load, so both share one path function and one test
 * for known classes. The factory's layer and collision actors must be ready before a template is
 * made.
 */
#include "Velmora_TemplateRecipe.h"

#include <string>
#include <vector>

#include "Collision_DynamicObject.h"
#include "PAL_Platform.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_Text.h"
#include "Velmora_TemplateClasses.h"
#include "Velmora_Velmora.h"

namespace {

// One name per level, in level order; it is passed to new as the source of the level's objects.
const char* const kSourceNames[MyLevelFactory::kLevelCount] = {
    "Velmora_MyLevelFactory_0_1", "Velmora_MyLevelFactory_1_1", "Velmora_MyLevelFactory_2_1",
    "Velmora_MyLevelFactory_3_1", "Velmora_MyLevelFactory_4_1"};

// A sprite animation's picture, below the resources.
std::string AnimationPicturePath(const AnimationRow& animation) {
    return Quarrow::Game::GetDirectory() + "\\Resources\\Animations\\" + animation.picture;
}

// body.actor indexes the factory's collision actors and isn't checked here, so it must be in
// range.
void AddBody(MyLevelFactory& factory, Quarrow::GameObject& object, const BodyRow& body) {
    auto* dynamic = new Collision2D::DynamicObject();
    dynamic->AddCollisionData(factory.collisionActors[body.actor], 0, 0);
    dynamic->SetCollisionType(body.geometry);
    dynamic->SetCollisionThickness(body.thickness);
    dynamic->SetBoundingRectangleCheckingTileMap(true);
    dynamic->SetZCollision(0);
    dynamic->SetCanCollid(0, true);
    dynamic->SetUpdateOnIdle(body.updateOnIdle);
    // The body is registered under layer1's collision id, the layer the object itself joins at the
    // end of CreateSprite.
    object.AddCollision(dynamic, factory.layer1->GetCollisionId());
}

Quarrow::GameObject* CreateSprite(MyLevelFactory& factory, const TemplateRow& row, const Placement& placement,
                                  bool collisionAuthority, const char* source) {
    // Looked up first, so an unknown class returns null before any picture is loaded or anything
    // joins the layer.
    const SpriteConstructor construct = FindSpriteConstructor(row.className);
    if (!construct)
        return nullptr;

    // The animations, each from its picture.
    std::vector<Core::SmartPointer<Quarrow::SpriteAnimation>> held;
    // Plain pointers for the constructor; held keeps the animations alive until the function ends,
    // after the sprite has been built and added.
    std::vector<Quarrow::SpriteAnimation*> animations;
    for (const AnimationRow& animation : row.animations) {
        held.emplace_back(new (source, __LINE__) Quarrow::SpriteAnimation(
            AnimationPicturePath(animation), animation.columns, animation.rows, animation.FrameTimes()));
        held.back()->SetName(animation.name);
        animations.push_back(held.back().Get());
    }
    Quarrow::Sprite* sprite = construct(source, animations);

    // Without authority the sprite is made all the same, only with no body.
    if (row.hasBody && collisionAuthority)
        AddBody(factory, *sprite, row.body);

    // Every setter, always in this order.
    sprite->SetName(row.name);
    sprite->SetCollisionActorIndex(row.actorIndex);
    sprite->SetOpacity(1.0f);
    sprite->Play(row.playing);
    sprite->SetPosition(Math::Point2D(placement.x, placement.y));
    // The animation is chosen before the frame, which counts from 0 within it: a radio button with
    // frame 1 starts on its second cell.
    sprite->SetCurrentAnimationIndex(0, false);
    sprite->SetCurrentFrameIndex(row.frame, false);
    sprite->SetLoop(row.looping);
    sprite->SetAnimationSpeed(1.0f);
    sprite->SetFlipHorizontal(row.flipHorizontal);
    sprite->SetFlipVertical(row.flipVertical);
    sprite->SetLifeTime(0.0f);
    sprite->SetVisible(row.visible);
    sprite->SetRotationAngle(0.0f);
    sprite->SetScale(row.scaleX, row.scaleY);
    sprite->SetCenter(Math::Point2D(0.0f, 0.0f));
    // Position and z come from the placement, not the row, so one row can stand at different
    // depths in different levels.
    sprite->SetZOrder(placement.z);
    factory.layer1->AddGameObject(sprite, false, nullptr);
    return sprite;
}

// Texts take no animations, body or scale from the row; scale is fixed at 1.
Quarrow::GameObject* CreateText(MyLevelFactory& factory, const TemplateRow& row, const Placement& placement,
                                const char* source) {
    const TextConstructor construct = FindTextConstructor(row.className);
    if (!construct)
        return nullptr;
    Quarrow::Text* text = construct(source, row.text, Quarrow::Game::GetDirectory() + row.font);
    text->SetName(row.name);
    text->SetPosition(Math::Point2D(placement.x, placement.y));
    text->SetLifeTime(0.0f);
    text->SetVisible(true);
    text->SetRotationAngle(0.0f);
    text->SetScale(1.0f, 1.0f);
    text->SetCenter(Math::Point2D(0.0f, 0.0f));
    text->SetOpacity(1.0f);
    text->SetZOrder(placement.z);
    factory.layer1->AddGameObject(text, false, nullptr);
    return text;
}

}  // namespace

// True for a single player game, for the server, and when there is no game object yet; false only
// for a client of a network game.
bool HasCollisionAuthority() {
    const Velmora* game = Velmora::GetGame();
    if (!game)
        return true;
    const Quarrow::QwNet* network = game->GetNetworkEngine();
    return !network->IsNetworkGame() || network->IsServer();
}

Quarrow::GameObject* CreateTemplate(MyLevelFactory& factory, uint32_t levelIndex, const Placement& placement,
                                    bool collisionAuthority) {
    // An index past the last level falls back to the first name, which keeps the array access in
    // range.
    const char* source = kSourceNames[levelIndex < MyLevelFactory::kLevelCount ? levelIndex : 0];
    const TemplateRow& row = *placement.row;
    return row.IsText() ? CreateText(factory, row, placement, source)
                        : CreateSprite(factory, row, placement, collisionAuthority, source);
}

// Paths follow the order of the composition and aren't made unique: a picture used by two
// placements is listed twice.
std::vector<std::string> TemplatePictureFiles(const std::vector<Placement>& composition) {
    std::vector<std::string> files;
    for (const Placement& placement : composition) {
        const TemplateRow& row = *placement.row;
        // Rows that make no sprite load no picture.
        if (row.IsText() || !FindSpriteConstructor(row.className))
            continue;
        for (const AnimationRow& animation : row.animations)
            files.push_back(PAL::ResolvePath(AnimationPicturePath(animation)));
    }
    return files;
}
