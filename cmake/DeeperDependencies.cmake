# Every dependency is a Debian package (scripts/install-deps.sh); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
# Debian's Bullet CONFIG file is broken; the pkg-config file is sound.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(OpenAL REQUIRED)
# Ogg Vorbis sounds are decoded by the reference library.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# PNG data the build writes is packed by zlib (stb's own deflate is weak).
find_package(ZLIB REQUIRED)
# The JPEGs it writes are repacked by libjpeg (progressive, tables made to fit).
find_package(JPEG REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest)
find_package(benchmark)

# stb ships as headers under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(deeper_stb INTERFACE)
target_include_directories(deeper_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_file(DEEPER_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
