/* The stb parts the game uses, compiled from Debian's headers: the desktop links
   Debian's libstb instead, which the browser build cannot load. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
