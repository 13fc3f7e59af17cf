/*
 * Lays out a WAV file in memory, a 44-byte header followed by the samples, and can write bytes to
 * disk. Values go out byte by byte, lowest first, so the result does not depend on the machine's
 * byte order.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

std::vector<uint8_t> wavBytes(const Sound& sound) {
    const uint32_t dataBytes = static_cast<uint32_t>(sound.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(sound.rate);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, 1); // mono
    put32(out, rate);
    // Bytes per second, then bytes per sample frame and bits per sample; these must agree with the
    // mono 16-bit format.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double v : sound.s) {
        // NaN would survive the clamp and has no meaningful rounding, so non-finite values become
        // 0.
        const double clamped = std::clamp(std::isfinite(v) ? v : 0.0, -1.0, 1.0);
        // Scaling by 32767 keeps 1.0 within int16_t; -1.0 gives -32767.
        const auto sample = static_cast<int16_t>(std::lround(clamped * 32767.0));
        put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace soundgen
