#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vcl {

// A zlib stream of xxData, a picture's rows, each xxRowBytes long. It looks for repeats one pixel
// (xxPixelBytes) back, one row up, and at the last place the same 4 bytes were seen: a drawn
// graph is mostly runs of one colour and rows like the row above. Each block gets Huffman codes
// built for it. About twice as quick as zlib's fastest level, at about its size.
std::string DeflatePictureRows(const uint8_t* xxData, size_t xxSize, size_t xxRowBytes, size_t xxPixelBytes);

}  // namespace vcl
