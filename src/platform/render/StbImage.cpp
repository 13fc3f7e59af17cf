// The one translation unit that holds stb_image and stb_image_write.
// Pictures are PNG or JPEG (the story notes' photographs): every other decoder
// of the library stays out of the game, so a file can never be read as TGA, PSD
// and the rest.
#include <cstdlib>
#include <zlib.h>

namespace {

// PNG data is packed by zlib: the image library's own deflate leaves about a
// third more bytes in every picture the game ships. The level is the writer's
// compression level (1 to 9); the buffer is the library's to free.
unsigned char* zlibCompress(unsigned char* data, int length, int* outLength, int level) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), level < 1 || level > 9 ? 9 : level) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

} // namespace

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBIW_ZLIB_COMPRESS zlibCompress
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
