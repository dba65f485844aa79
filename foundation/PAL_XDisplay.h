#pragma once
// What the platform layer knows of X displays beyond what SDL tells: whether
// anything answers at a DISPLAY name, for the report when none could be
// opened, and an end to the process when the connection to one is lost.

#include <string>

namespace PAL {

enum class XServerAnswer {
    kNothing,  // Nothing takes a connection there.
    kAnswers,  // Something takes connections; an X server lets in whom it will.
    kUnknown,  // A name of a form this does not look behind.
};

// Connects to the socket a DISPLAY name stands for and hangs up at once:
// ":N" and "unix:N" on this machine's X socket, "host:N" on TCP port 6000 + N,
// each with an optional ".screen" and "unix/" or "tcp/" transport. A TCP
// attempt gives up after two seconds.
XServerAnswer ProbeXServer(const std::string& display);

// Xlib's own handler for a lost connection calls exit(), whose handlers would
// shut SDL down through the dead connection and wait on it forever. From
// here on a lost X display is reported as an error and ends the process at
// once, with ECONNRESET.
void EndProcessWhenXDisplayIsLost();

}  // namespace PAL
