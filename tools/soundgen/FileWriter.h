/*
 * Declares a whole-file binary write that reports failure with a message.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace soundgen
