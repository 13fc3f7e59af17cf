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

} // namespace deeper
