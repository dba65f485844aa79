#pragma once
// The classes templates are made of, by name: each sprite class through its
// animation-list constructor, each text class through its text constructor.

#include <string>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_Text.h"

using SpriteConstructor = Quarrow::Sprite* (*)(const char* source,
                                               const std::vector<Quarrow::SpriteAnimation*>& animations);
using TextConstructor = Quarrow::Text* (*)(const char* source, const std::string& text, const std::string& fontPath);

// Null for a class of which no template is made.
SpriteConstructor FindSpriteConstructor(const std::string& className);
TextConstructor FindTextConstructor(const std::string& className);
