#include "Quarrow_Network.h"

namespace Quarrow {

void QwNet::ResetPlayerKeyboards(float) {}

void QwNet::Update(float) {}

bool QwNet::Send(uint32_t, const void*, uint32_t, void*, bool) { return false; }

void QwNet::NetworkShutdown() {}

void QwNet::RemoveAllNetObjects() {}

void QwNet::ClearBaseNetObjects() {}

void QwNet::ListenForSessions() {}

}  // namespace Quarrow
