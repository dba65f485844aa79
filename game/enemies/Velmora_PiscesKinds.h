#pragma once
// What the three fish kinds share: their numbers, their aimed shot and how
// they put their death sprites and offspring into play.

#include <string>

#include "Quarrow_Layer.h"
#include "Velmora_BSprite.h"
#include "Velmora_Enemy.h"
#include "Velmora_Velmora.h"

namespace PiscesKinds {

enum class Kind { Pisces1, Pisces2, PiscesElite };

// How a kind's aimed shot leaves it.
struct ShotStyle {
    // The shot starts this far below the fish.
    float muzzleDrop;
    // The bullet's turn in degrees per radian of the aim: the kinds round
    // pi differently.
    double degreesPerRadian;
    // 0 keeps the bullet kind's own speed.
    float speed;
};

// A copy's numbers, name and death sound.
void TakeKind(Enemy& fish, Kind kind);
const ShotStyle& ShotOf(Kind kind);

// Places a small blue bullet below the fish and aims it at the live ship;
// false while there is no ship (the bullet then flies as made, and the fish
// tries again next frame) or no bullet template.
bool FireAimedShot(const Enemy& fish, Kind kind);

// The current level's object layer; null without one.
Quarrow::Layer* ObjectLayer();

// A clone of the first template of that name and class in the current
// level's layers, added to the object layer at a point; null, and nothing
// added, without the template or the layer.
template <class T>
T* AddCloneOf(const std::string& templateName, float x, float y) {
    Quarrow::Layer* layer = ObjectLayer();
    const T* original = layer ? FindGameObjectInLevel<T>(templateName) : nullptr;
    T* clone = original ? original->Clone() : nullptr;
    if (!clone)
        return nullptr;
    layer->AddGameObject(clone, false);
    clone->PlaceAt(x, y);
    return clone;
}

}  // namespace PiscesKinds
