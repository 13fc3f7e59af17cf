#include "platform/render/Image.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <stb_image.h>
#include <stb_image_write.h>

namespace deeper {

// The empty test comes first because std::clamp needs an upper bound no smaller than the lower
// one, and width - 1 would be -1 for an empty picture.
Color Image::pixel(int x, int y) const {
    if (empty()) return Colors::clear;
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // The sides are widened before multiplying so the offset is computed in size_t. In a picture 4
    // wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Averages the plain mean of red, green and blue and ignores alpha. Bounds are clamped to width
// and height, not one less, because the upper ends are exclusive: on a picture 10 wide, x from -5
// to 3 covers columns 0, 1 and 2. A rectangle that is inverted or wholly outside visits no pixel
// and gives 0.
float Image::meanBrightness(int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    double sum = 0.0;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c = pixel(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++count;
        }
    }
    return count ? static_cast<float>(sum / count) : 0.0f;
}

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* from = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

// A PNG of the pixels with one row filter for every row (0 to 4), or with the
// image library's choice row by row (-1); empty when the library fails.
std::vector<uint8_t> encodePng(int width, int height, int channels, const uint8_t* pixels, int filter, int zlibLevel) {
    std::vector<uint8_t> bytes;
    // The library takes both settings as globals: set for this call only.
    stbi_write_force_png_filter = filter;
    stbi_write_png_compression_level = zlibLevel;
    const int written = stbi_write_png_to_func(appendBytes, &bytes, width, height, channels, pixels, width * channels);
    stbi_write_force_png_filter = -1;
    stbi_write_png_compression_level = 8;
    if (!written) bytes.clear();
    return bytes;
}

bool everyPixelOpaque(std::span<const uint8_t> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

std::vector<uint8_t> withoutAlpha(std::span<const uint8_t> rgba) {
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4u * 3u);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

bool writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The PNG of `channels` bytes a pixel, top row first, with its alpha left out when
// every pixel is opaque. Quick: the library's filter choice; else the smallest of
// every filter choice (the first of equal sizes, so a run always keeps the same).
std::vector<uint8_t> pngBytes(int width, int height, int channels, std::span<const uint8_t> pixels, bool quick) {
    std::vector<uint8_t> rgb;
    const uint8_t* data = pixels.data();
    if (channels == 4 && everyPixelOpaque(pixels)) {
        rgb = withoutAlpha(pixels);
        data = rgb.data();
        channels = 3;
    }
    if (quick) return encodePng(width, height, channels, data, -1, 6);
    std::vector<uint8_t> best;
    for (int filter = -1; filter <= 4; ++filter) {
        std::vector<uint8_t> bytes = encodePng(width, height, channels, data, filter, 9);
        if (!bytes.empty() && (best.empty() || bytes.size() < best.size())) best = std::move(bytes);
    }
    return best;
}

} // namespace

void Image::writePng(const std::filesystem::path& file) const {
    if (empty()) throw GameError(file.string() + ": nothing to write, the picture is empty");
    const size_t stride = static_cast<size_t>(width) * 4u;
    std::vector<uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * stride], &rgba[static_cast<size_t>(y) * stride],
                    stride);
    }
    const std::vector<uint8_t> bytes = pngBytes(width, height, 4, flipped, true);
    if (bytes.empty() || !writeFile(file, bytes)) throw GameError(file.string() + ": the picture could not be written");
}

bool Image::writeCompactPng(const std::filesystem::path& file, int width, int height, int channels,
                            std::span<const uint8_t> pixels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels)) {
        return false;
    }
    const std::vector<uint8_t> bytes = pngBytes(width, height, channels, pixels, false);
    return !bytes.empty() && writeFile(file, bytes);
}

void Image::writeJpeg(const std::filesystem::path& file, int quality) const {
    if (empty()) throw GameError(file.string() + ": nothing to write, the picture is empty");
    // Three bytes a pixel with no padding between rows, which is the layout stbi_write_jpg
    // expects, as it takes no stride.
    const size_t stride = static_cast<size_t>(width) * 3u;
    std::vector<uint8_t> rgb(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4u];
        uint8_t* to = &rgb[static_cast<size_t>(height - 1 - y) * stride];
        for (int x = 0; x < width; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    std::error_code ignored;
    // A failure to make the folder is not reported here, since the write below then fails and
    // raises the error. A bare file name has no parent, so there is nothing to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!stbi_write_jpg(file.string().c_str(), width, height, 3, rgb.data(), quality)) {
        throw GameError(file.string() + ": the picture could not be written");
    }
}

Image Image::readPng(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = readPictureFile(file);
    return decodePng(bytes, file.string());
}

// The size is asked for before the buffer is made, so an oversized file is refused without
// allocating for it. A file of exactly kMaxFileBytes still passes. An empty file comes back as an
// empty list, which checkedSize then refuses as neither format.
std::vector<uint8_t> Image::readPictureFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) throw DataError(file.string() + ": cannot be read");
    // Shifting right by 20 turns bytes into megabytes for the message: 64 << 20 becomes 64 again.
    if (size > kMaxFileBytes) {
        throw DataError(file.string() + ": the file is larger than " + std::to_string(kMaxFileBytes >> 20) +
                        " MB, the most a picture may be");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A read that ends short also fails here, for instance when the file shrank after its size was
    // taken.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw DataError(file.string() + ": cannot be read");
    }
    return bytes;
}

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads four bytes, most significant first, so 00 00 01 02 gives 258. The caller must make sure
// that at + 3 is inside the span. Widening before the shift keeps a high top byte out of an int's
// sign bit.
uint32_t big32(std::span<const uint8_t> bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

// The file's chunks without the empty image-data ones, which the image library
// would copy from a buffer it never allocated. A chunk that runs past the end of
// the file is dropped (the library would reserve its declared size first) and
// ends the list; the decoder then reports the picture as cut short.
std::vector<uint8_t> withoutEmptyDataChunks(std::span<const uint8_t> bytes) {
    // Copies the signature unconditionally, so the input must hold at least 8 bytes; decodePng
    // asks for 24 before calling.
    std::vector<uint8_t> kept(bytes.begin(), bytes.begin() + 8);
    size_t at = 8;
    // A chunk costs 12 bytes besides its data: 4 of length, 4 of type and 4 of checksum.
    while (at + 12 <= bytes.size()) {
        const size_t length = big32(bytes, at);
        // The loop condition guarantees that this subtraction does not wrap below zero.
        if (length > bytes.size() - at - 12) break;
        const bool emptyData = length == 0 && std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        if (!emptyData) {
            kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        }
        // An IHDR chunk at 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return kept;
}

// Walks a JPEG's segments and checks every Huffman table before the image library
// builds it: a table whose code counts add up past 256 made the library write past
// its own table. Entropy-coded data after a scan is skipped to the next marker.
bool jpegTablesAreSound(std::span<const uint8_t> bytes) {
    // Skips the two-byte start marker, which checkedSize has already matched.
    size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            ++at; // entropy-coded data of the scan before
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += marker == 0xFF ? 1 : 2; // fill byte, stuffed zero, restart or standalone marker
            continue;
        }
        if (marker == 0xD9) return true;        // the end of the picture
        if (at + 4 > bytes.size()) return true; // cut short: the decoder reports it
        // The stored length counts its own two bytes but not the marker's two, so the segment ends
        // at at + 2 + length.
        const size_t length = (size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        // A table cut short would be read on past the end as zeros: refuse it.
        if (length < 2 || at + 2 + length > bytes.size()) return marker != 0xC4;
        if (marker == 0xC4) {
            size_t t = at + 4;
            const size_t end = at + 2 + length;
            // One segment may carry several tables. Each has an identifying byte, 16 code counts
            // and then one symbol per code, so counts adding up to 12 make a table of 17 + 12 = 29
            // bytes.
            while (t < end) {
                if (t + 17 > end) return false;
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i) codes += bytes[t + i];
                if (codes > 256 || t + 17 + codes > end) return false;
                t += 17 + codes;
            }
        }
        at += 2 + length;
    }
    return true;
}

} // namespace

std::pair<int, int> Image::checkedSize(std::span<const uint8_t> bytes, const std::string& name) {
    static constexpr uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
    // The 24 bytes reach to the end of the height: 8 of signature, 4 of length, 4 of "IHDR", then
    // width at 16 and height at 20.
    const bool png = bytes.size() >= 24 && std::memcmp(bytes.data(), kPngSignature, 8) == 0 &&
                     std::memcmp(bytes.data() + 12, "IHDR", 4) == 0;
    const bool jpeg = bytes.size() >= 3 && std::memcmp(bytes.data(), kJpeg, 3) == 0;
    if (!png && !jpeg) throw DataError(name + ": not a PNG or JPEG picture (pictures must be one of those)");
    // The int limit matters because the library takes the byte count as an int.
    if (bytes.size() > kMaxFileBytes || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw DataError(name + ": the file is larger than " + std::to_string(kMaxFileBytes >> 20) +
                        " MB, the most a picture may be");
    }
    // The size comes from the header, before anything is allocated for the pixels.
    int64_t headerWidth = 0;
    int64_t headerHeight = 0;
    if (png) {
        headerWidth = big32(bytes, 16);
        headerHeight = big32(bytes, 20);
    } else {
        // Must precede stbi_info_from_memory, which already processes tables standing ahead of the
        // frame header.
        if (!jpegTablesAreSound(bytes))
            throw DataError(name + ": not a readable JPEG picture (a damaged Huffman table)");
        int w = 0;
        int h = 0;
        int channels = 0;
        if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
            throw DataError(name + ": not a readable JPEG picture");
        }
        headerWidth = w;
        headerHeight = h;
    }
    // Both the sides and the area are capped: 8192 x 2048 is exactly kMaxPixels and passes, while
    // 8192 x 2049 is refused although each side is allowed.
    if (headerWidth <= 0 || headerHeight <= 0 || headerWidth > kMaxSide || headerHeight > kMaxSide ||
        headerWidth * headerHeight > kMaxPixels) {
        throw DataError(name + ": the picture is " + std::to_string(headerWidth) + " x " +
                        std::to_string(headerHeight) + " pixels; the most is " + std::to_string(kMaxSide) +
                        " on a side and " + std::to_string(kMaxPixels) + " in all");
    }
    return {static_cast<int>(headerWidth), static_cast<int>(headerHeight)};
}

Image Image::decodePng(std::span<const uint8_t> bytes, const std::string& name) {
    // Called for its exceptions; the size it returns is not needed, as the library reports its
    // own.
    checkedSize(bytes, name);
    const bool png = bytes.size() >= 24 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
    int w = 0;
    int h = 0;
    int channels = 0;
    const std::vector<uint8_t> chunks =
        png ? withoutEmptyDataChunks(bytes) : std::vector<uint8_t>(bytes.begin(), bytes.end());
    // This is a setting inside stb_image that stays on after the call, so other loads in the
    // program that do not set it themselves may be affected.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds, so channels, the file's own count, plays
    // no part in the copy below.
    unsigned char* data = stbi_load_from_memory(chunks.data(), static_cast<int>(chunks.size()), &w, &h, &channels, 4);
    if (!data) throw DataError(name + ": not a readable picture (" + stbi_failure_reason() + ")");
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(data);
    return image;
}

} // namespace deeper
