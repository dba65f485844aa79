#pragma once
// The one recipe by which every template is made: a sprite from its
// animations, with a collision body where the row has one and this side has
// collision authority, or a text in its font; then its name, its settings in
// a fixed order, and its place in the factory's object layer.

#include <cstdint>
#include <string>
#include <vector>

#include "Quarrow_GameObject.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_TemplateRows.h"

// Bodies are built outside a network game, and inside one by its host only.
bool HasCollisionAuthority();

// Makes the row's template at the placement's position in the factory's
// layer1 and returns it; null when no class of the row's name is known.
Quarrow::GameObject* CreateTemplate(MyLevelFactory& factory, uint32_t levelIndex, const Placement& placement,
                                    bool collisionAuthority);

// The picture files the composition's sprites load, resolved as the texture
// cache names them, in the order its templates are made.
std::vector<std::string> TemplatePictureFiles(const std::vector<Placement>& composition);
