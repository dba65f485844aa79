/*
 * Defines NetObjectID's Core class support; its id counter lives in Quarrow_NetObjects.cpp.
 */
#include "Quarrow_NetObjectID.h"

namespace Quarrow {

CORE_DEFINE_CLASS(NetObjectID, "Quarrow::NetObjectID", "Quarrow_NetObjectID")

}  // namespace Quarrow
