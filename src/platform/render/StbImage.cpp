// The one translation unit that holds stb_image and stb_image_write.
// Pictures are PNG or JPEG (the story notes' photographs): every other decoder
// of the library stays out of the game, so a file can never be read as TGA, PSD
// and the rest.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
