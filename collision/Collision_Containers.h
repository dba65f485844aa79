#pragma once
// The engine's growable array for the collision subsystem: storage from the
// memory pool, like every engine container.

#include <vector>

#include "Core_Memory.h"

namespace Collision2D {

template <class T>
using PoolVector = std::vector<T, Core::PoolAllocator<T>>;

}  // namespace Collision2D
