#pragma once

#include <cstdint>
#include <string_view>

namespace deeper {

// FNV-1a, a byte at a time: the hash of names, layouts and run states that must
// come out the same on every build and machine. Header only, so the content tools
// share it without linking the game. 64 bits by default; `Fnv1a<uint32_t>` is
// the 32-bit variant (a per-name seed or serial number).
template <class Word = uint64_t>
class Fnv1a {
public:
    void addByte(uint8_t byte) { hash_ = (hash_ ^ byte) * kPrime; }
    // Lowest byte first, so a value hashes the same on every machine.
    void addLittleEndian(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) addByte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void add(std::string_view text) {
        for (const char c : text) addByte(static_cast<uint8_t>(c));
    }
    Word value() const { return hash_; }

    static Word of(std::string_view text) {
        Fnv1a h;
        h.add(text);
        return h.value();
    }

private:
    static constexpr Word kPrime =
        sizeof(Word) == 8 ? static_cast<Word>(1099511628211ull) : static_cast<Word>(16777619u);
    static constexpr Word kBasis =
        sizeof(Word) == 8 ? static_cast<Word>(14695981039346656037ull) : static_cast<Word>(2166136261u);
    Word hash_ = kBasis;
};

} // namespace deeper
