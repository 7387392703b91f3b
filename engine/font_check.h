#pragma once
// Checks a TrueType file before stb_truetype reads it. The parser trusts every offset
// it finds: the table directory, the character map, the glyph locations, the outlines
// and their composites, the horizontal metrics. A file that would send it outside its
// bytes, into an endless composite or into one of its assertions is refused here.

#include <string>
#include <vector>

namespace zv::engine {

// True when stb_truetype can load, measure and draw every glyph of `ttf` without
// leaving the file; otherwise false with the reason in `why`.
bool checkTrueType(const std::vector<unsigned char>& ttf, std::string* why);

}  // namespace zv::engine
