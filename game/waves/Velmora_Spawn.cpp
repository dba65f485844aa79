#include "Velmora_Spawn.h"

CORE_DEFINE_CLASS(Spawn, "Spawn", "Velmora_Spawn")

Spawn* Spawn::Clone() const { return new ("Velmora_Spawn", __LINE__) Spawn(); }
