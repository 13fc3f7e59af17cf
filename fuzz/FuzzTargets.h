#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace deeper::fuzz {

// One parser of outside data, fed arbitrary bytes. A target returns normally
// whatever the bytes are: a refusal (GameError) is the parser doing its job;
// a crash, a hang, a sanitizer report or any other escaping exception is a fault.
struct Target {
    const char* name;
    void (*run)(std::span<const uint8_t> bytes);
};

std::span<const Target> targets();
const Target* findTarget(std::string_view name);

// Once per process: registers the game's types, points the asset folders at
// `dataRoot` and the generated assets, and quiets the log.
void prepare(const char* dataRoot);

} // namespace deeper::fuzz
