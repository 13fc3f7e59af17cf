// The one translation unit that holds stb_truetype; everything else includes
// <stb_truetype.h> for the declarations only.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
