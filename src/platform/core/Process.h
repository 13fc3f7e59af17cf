#pragma once

#include <filesystem>

namespace deeper {

// What the host knows about the running program.

// The folder the game's executable lies in (where a build or an install puts its
// data/ and assets/ folders beside it); the working folder if the system cannot say.
std::filesystem::path executableFolder();

// Whether standard output is a terminal that may be written in colour: not when it
// is redirected, nor when NO_COLOR is set.
bool outputIsColourTerminal();

// Sets the heap up for a game that makes and frees objects by the ten thousand:
// freed small blocks are merged with their neighbours when they are freed rather
// than all at once by a later large request. Otherwise the first large request
// after a level is torn down walks every block that level freed, in the middle of
// building the next one. Call it first thing; it changes nothing where the C
// library has no such setting.
void tuneHeapForBulkObjects();

} // namespace deeper
