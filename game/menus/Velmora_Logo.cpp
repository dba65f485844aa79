#include "Velmora_Logo.h"

CORE_DEFINE_CLASS(Logo, "Logo", "Velmora_Logo")

Logo::Logo(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

Logo::Logo(const Logo& source) : Sprite(source), Running(source.Running), FramesShown(source.FramesShown) {}

Logo* Logo::Clone() const { return new ("Velmora_Logo", __LINE__) Logo(*this); }
