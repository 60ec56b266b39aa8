#pragma once

namespace platform {

// Hands the heap's free pages back to the system. The C library keeps memory it was given back
// for later use, so a released art page or music would go on counting in the program's resident
// size; called after such big releases (a few are made per screen change), never per frame.
// Nothing where the library has no such call.
void returnFreedMemory();

}  // namespace platform
