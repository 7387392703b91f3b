// stb_truetype compiled into the font target, so that the sanitizers and the fuzzer's
// coverage see inside the parser (the game links Debian's build of it).

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
