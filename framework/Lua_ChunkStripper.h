#pragma once
// Strips the debug information from a Lua 5.1 precompiled chunk, as the
// interpreter's own dump would with its strip flag (which Debian's library
// does not export).
//
// Chunk layout (lua_dump on this platform; integers little-endian):
//   header   12 bytes: 1B 'L' 'u' 'a', version 51, format 0, little-endian 1,
//            sizeof int 4, sizeof size_t 8, sizeof Instruction 4,
//            sizeof lua_Number 8, integral numbers 0
//   function:
//     source            string
//     line defined      int32
//     last line defined int32
//     upvalue count, parameter count, vararg flags, max stack size: u8 each
//     code              int32 n, then n instructions of 4 bytes
//     constants         int32 n, then per constant a type byte and
//                       nil: nothing; boolean: u8; number: f64; string: string
//     prototypes        int32 n, then n functions (nested sources are null)
//     line info         int32 n, then n int32
//     local variables   int32 n, then per variable a string and two int32
//     upvalue names     int32 n, then n strings
//   string: u64 size (0 for null), then size bytes ending in a NUL
//
// The stripped chunk keeps the code, constants and prototypes, carries no
// line info, local or upvalue names, and names its main function's source
// "=loaded_chunk", so its run-time errors read "loaded_chunk:0: ...".

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quarrow {

// The stripped chunk; false, with the output emptied, when the input is not
// a complete chunk in the layout above.
bool StripLuaChunk(const uint8_t* chunk, size_t size, std::vector<uint8_t>& stripped);

}  // namespace Quarrow
