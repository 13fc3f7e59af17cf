/*
 * Replaces a file's contents with a byte buffer, reporting failure through the result and a
 * message.
 */
#include "FileWriter.h"

#include <fstream>

namespace soundgen {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace soundgen
