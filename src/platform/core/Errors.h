#pragma once

#include <stdexcept>
#include <string>

namespace deeper {

// A failure ends the current hook step or sequence step; the host's guard logs it.
class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Use of a reference whose object is gone (or was never set).
class MissingReferenceError : public GameError {
public:
    using GameError::GameError;
};

// An index outside a list, where the game relies on the failure.
class IndexError : public GameError {
public:
    using GameError::GameError;
};

// Bad content: the message names the file and the field.
class DataError : public GameError {
public:
    using GameError::GameError;
};

} // namespace deeper
