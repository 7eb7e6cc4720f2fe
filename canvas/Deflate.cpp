/*
 * Compresses picture rows into a zlib stream of deflate blocks, each with Huffman codes of its
 * own. DeflatePictureRows reads the input once and, at each position, takes the longest of three
 * candidate matches: the same bytes one row up, one pixel back, or at the last position whose
 * first four bytes hashed to the same slot. It collects literal and match tokens. Every 65536
 * tokens, and once at the end, WriteBlock counts symbols, builds length-limited codes with
 * CodeLengths and CanonicalCode, and writes them through TBitWriter. The stream ends with the
 * input's Adler-32.
 */
#include "Deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include <libdeflate.h>

namespace vcl {

namespace {

constexpr int kMaxMatch = 258, kMinMatch = 3, kWindow = 32768;
// A block is closed at this many tokens, and each block gets codes built from its own token
// counts.
constexpr size_t kTokensPerBlock = size_t(1) << 16;
constexpr int kHashBits = 14;
constexpr int kLitCodes = 286, kDistCodes = 30, kLenCodes = 19;

constexpr std::array<int, 29> kLenBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLenExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
                                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a block's header gives the lengths of the code-length code.
constexpr std::array<int, kLenCodes> kLenCodeOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Codes by length and by distance, looked up: a picture has hundreds of thousands of matches.
int LenCode(int xxLen) {
  // Built on first call: for each length 3..258, the index of the last base not above it. For
  // example, 20 lies between bases 19 and 23, so it gets code 12 and is sent as symbol 269 with
  // extra value 1 in 2 bits.
  static const auto table = [] {
    std::array<uint8_t, kMaxMatch + 1> t{};
    for (int l = kMinMatch; l <= kMaxMatch; ++l)
      t[l] = uint8_t(std::upper_bound(kLenBase.begin(), kLenBase.end(), l) - kLenBase.begin() - 1);
    return t;
  }();
  return table[xxLen];
}

// xxDist must be 1..32768. For example, 1000 lies between bases 769 and 1025, giving code 19 with
// 231 in 8 extra bits.
int DistCode(int xxDist) {
  static const auto table = [] {
    std::vector<uint8_t> t(kWindow + 1);
    for (int d = 1; d <= kWindow; ++d)
      t[d] = uint8_t(std::upper_bound(kDistBase.begin(), kDistBase.end(), d) - kDistBase.begin() - 1);
    return t;
  }();
  return table[xxDist];
}

// A literal is its byte; a match is its distance above bit 9 and its length below.
using TToken = uint32_t;
TToken Literal(uint8_t b) { return b; }
// A length is at most 258, so it fits the low 9 bits. A distance is at least 1, so a match always
// has bits above bit 9, and a literal below 256 never does.
TToken Match(int xxLen, int xxDist) { return TToken(xxDist) << 9 | TToken(xxLen); }

class TBitWriter {
 public:
  explicit TBitWriter(std::string& xxOut) : out_(xxOut) {}
  // Bits go in lowest first, after those already held. xxBits must have nothing above xxCount, and
  // xxCount must be at most 32, so the accumulator, which holds under 32 bits between calls,
  // cannot overflow.
  void Put(uint32_t xxBits, int xxCount) {
    acc_ |= uint64_t(xxBits) << count_;
    count_ += xxCount;
    if (count_ >= 32) {
      const char b[4] = {char(acc_), char(acc_ >> 8), char(acc_ >> 16), char(acc_ >> 24)};
      out_.append(b, 4);
      acc_ >>= 32;
      count_ -= 32;
    }
  }
  // Rounds up to whole bytes; the unused top bits of the last byte are zeros because the
  // accumulator was shifted down.
  void Finish() {
    for (; count_ > 0; count_ -= 8, acc_ >>= 8) out_.push_back(char(acc_));
    count_ = 0;
    acc_ = 0;
  }

 private:
  std::string& out_;
  uint64_t acc_ = 0;
  int count_ = 0;
};

// Code lengths no longer than xxLimit for the symbols that occur (package-merge). At least two
// symbols get a code, so that every code is complete.
std::vector<int> CodeLengths(std::vector<uint32_t> xxFreq, int xxLimit) {
  const int n = int(xxFreq.size());
  // Gives frequency 1 to the lowest unused symbols until two are in use, since a single symbol
  // cannot form a complete code.
  for (int s = 0, used = int(std::count_if(xxFreq.begin(), xxFreq.end(), [](uint32_t f) { return f > 0; }));
       used < 2 && s < n; ++s)
    if (xxFreq[s] == 0) xxFreq[s] = 1, ++used;
  struct TNode {
    uint64_t Weight;
    int Left, Right;  // Left < 0: a leaf of symbol Right
  };
  std::vector<TNode> leaves;
  for (int s = 0; s < n; ++s)
    if (xxFreq[s] > 0) leaves.push_back({xxFreq[s], -1, s});
  std::stable_sort(leaves.begin(), leaves.end(), [](const TNode& a, const TNode& b) { return a.Weight < b.Weight; });
  // Level 0 is the leaves sorted by weight. Each further level merges the leaves with pairs
  // packaged from the level below, and ties put leaves first.
  std::vector<std::vector<TNode>> levels{leaves};
  for (int l = 1; l < xxLimit; ++l) {
    const std::vector<TNode>& prev = levels.back();
    std::vector<TNode> packages;
    for (size_t j = 0; j + 1 < prev.size(); j += 2) packages.push_back({prev[j].Weight + prev[j + 1].Weight, int(j), int(j + 1)});
    std::vector<TNode> next(leaves.size() + packages.size());
    std::merge(leaves.begin(), leaves.end(), packages.begin(), packages.end(), next.begin(),
               [](const TNode& a, const TNode& b) { return a.Weight < b.Weight; });
    levels.push_back(std::move(next));
  }
  std::vector<int> lengths(n, 0);
  auto count = [&](auto& self, int level, int index) -> void {
    const TNode& node = levels[level][index];
    if (node.Left < 0) {
      ++lengths[node.Right];
      return;
    }
    self(self, level - 1, node.Left);
    self(self, level - 1, node.Right);
  };
  // A symbol's length is how often its leaf lies under the first 2n-2 nodes of the last level. For
  // example, weights 1, 1, 2 give lengths 2, 2, 1. This needs 2^xxLimit to be at least the number
  // of used symbols: 286 and 19 fit 2^15 and 2^7.
  for (int i = 0; i < 2 * int(leaves.size()) - 2; ++i) count(count, xxLimit - 1, i);
  return lengths;
}

struct TCode {
  std::vector<int> Lengths;
  std::vector<uint32_t> Bits;  // reversed, since deflate sends a code from its first bit
};

TCode CanonicalCode(std::vector<int> xxLengths) {
  std::array<uint32_t, 16> perLength{}, next{};
  for (int l : xxLengths) ++perLength[l];
  perLength[0] = 0;
  // next[l] is the first code of length l: the codes of each length continue on from the shorter
  // ones, doubled.
  for (int l = 1; l < 16; ++l) next[l] = (next[l - 1] + perLength[l - 1]) << 1;
  TCode code{std::move(xxLengths), {}};
  for (int l : code.Lengths) {
    // Codes are dealt out in symbol order. For example, lengths 2, 2, 1 give 10, 11 and 0, which
    // are stored reversed so that the writer, sending the lowest bit first, sends the top bit
    // first.
    uint32_t c = l ? next[l]++ : 0, reversed = 0;
    for (int b = 0; b < l; ++b) reversed = reversed << 1 | (c >> b & 1);
    code.Bits.push_back(reversed);
  }
  return code;
}

void PutSymbol(TBitWriter& xxOut, const TCode& xxCode, int xxSymbol) {
  xxOut.Put(xxCode.Bits[xxSymbol], xxCode.Lengths[xxSymbol]);
}

void WriteBlock(TBitWriter& xxOut, const std::vector<TToken>& xxTokens, bool xxLast) {
  std::vector<uint32_t> litFreq(kLitCodes, 0), distFreq(kDistCodes, 0);
  for (TToken t : xxTokens) {
    if (t >> 9) {
      ++litFreq[257 + LenCode(int(t & 511))];
      ++distFreq[DistCode(int(t >> 9))];
    } else {
      ++litFreq[t];
    }
  }
  // The end-of-block symbol occurs once in every block, including an empty one.
  litFreq[256] = 1;
  const TCode lit = CanonicalCode(CodeLengths(litFreq, 15)), dist = CanonicalCode(CodeLengths(distFreq, 15));
  // Trailing unused lengths are not sent, but the format needs at least 257 literal/length lengths
  // and 1 distance length.
  int hlit = kLitCodes, hdist = kDistCodes;
  while (hlit > 257 && lit.Lengths[hlit - 1] == 0) --hlit;
  while (hdist > 1 && dist.Lengths[hdist - 1] == 0) --hdist;
  // Both tables' lengths, each sent as itself: no runs, which would save a few dozen bytes a block.
  std::vector<int> all(lit.Lengths.begin(), lit.Lengths.begin() + hlit);
  all.insert(all.end(), dist.Lengths.begin(), dist.Lengths.begin() + hdist);
  std::vector<uint32_t> lenFreq(kLenCodes, 0);
  for (int l : all) ++lenFreq[l];
  // The header gives these lengths in 3 bits, hence the limit of 7. Only symbols 0..15 occur,
  // because no runs are used.
  const TCode len = CanonicalCode(CodeLengths(lenFreq, 7));
  int hclen = kLenCodes;
  while (hclen > 4 && len.Lengths[kLenCodeOrder[hclen - 1]] == 0) --hclen;

  // The last-block flag and type come first, then the three counts less their minimums, in 5, 5
  // and 4 bits.
  xxOut.Put(xxLast ? 1 : 0, 1);
  xxOut.Put(2, 2);  // Huffman codes of its own
  xxOut.Put(hlit - 257, 5);
  xxOut.Put(hdist - 1, 5);
  xxOut.Put(hclen - 4, 4);
  // Trailing zeros in kLenCodeOrder's order were trimmed, down to four.
  for (int i = 0; i < hclen; ++i) xxOut.Put(len.Lengths[kLenCodeOrder[i]], 3);
  for (int l : all) PutSymbol(xxOut, len, l);
  for (TToken t : xxTokens) {
    if (!(t >> 9)) {
      PutSymbol(xxOut, lit, int(t));
      continue;
    }
    const int length = int(t & 511), distance = int(t >> 9);
    const int lc = LenCode(length), dc = DistCode(distance);
    PutSymbol(xxOut, lit, 257 + lc);
    // The extra value is the offset from the code's base; a count of 0 writes nothing.
    xxOut.Put(uint32_t(length - kLenBase[lc]), kLenExtra[lc]);
    PutSymbol(xxOut, dist, dc);
    xxOut.Put(uint32_t(distance - kDistBase[dc]), kDistExtra[dc]);
  }
  PutSymbol(xxOut, lit, 256);
}

// How many bytes from xxAt repeat those xxDist before them, up to xxMax.
int MatchLength(const uint8_t* xxAt, size_t xxDist, int xxMax) {
  const uint8_t* from = xxAt - xxDist;
  int n = 0;
  // Eight bytes at a time while a whole word fits. When xxDist < xxMax the two sides overlap, as a
  // deflate copy does. xxAt must be at least xxDist bytes into the data.
  for (; n + 8 <= xxMax; n += 8) {
    uint64_t a, b;
    std::memcpy(&a, xxAt + n, 8);
    std::memcpy(&b, from + n, 8);
    if (a != b) {
      const uint64_t diff = a ^ b;
      // The first differing byte in memory order.
      if constexpr (std::endian::native == std::endian::little) return n + __builtin_ctzll(diff) / 8;
      else return n + __builtin_clzll(diff) / 8;
    }
  }
  while (n < xxMax && xxAt[n] == from[n]) ++n;
  return n;
}

}  // namespace

std::string DeflatePictureRows(const uint8_t* xxData, size_t xxSize, size_t xxRowBytes, size_t xxPixelBytes) {
  std::string out("\x78\x01", 2);  // deflate, 32 KiB window, the fastest level
  TBitWriter bits(out);
  std::vector<TToken> tokens;
  tokens.reserve(kTokensPerBlock);
  std::vector<size_t> recent(size_t(1) << kHashBits, 0);  // where each hashed 4 bytes were last seen, plus 1
  // Row and pixel candidates are only tried at a nonzero distance that fits the 32 KiB window.
  const bool rowUp = xxRowBytes > 0 && xxRowBytes <= kWindow;
  const bool pixelBack = xxPixelBytes > 0 && xxPixelBytes <= kWindow;
  for (size_t i = 0; i < xxSize;) {
    const int most = int(std::min<size_t>(kMaxMatch, xxSize - i));
    int length = 0, distance = 0;
    // A later candidate replaces an earlier one only when it is strictly longer, so ties keep the
    // row-above match, then the pixel-back match.
    if (rowUp && i >= xxRowBytes) length = MatchLength(xxData + i, xxRowBytes, most), distance = int(xxRowBytes);
    if (pixelBack && length < most && i >= xxPixelBytes) {
      const int back = MatchLength(xxData + i, xxPixelBytes, most);
      if (back > length) length = back, distance = int(xxPixelBytes);
    }
    // Hashing reads four bytes, so it is skipped for the last three positions.
    if (most >= 4) {
      uint32_t word;
      std::memcpy(&word, xxData + i, 4);
      // A multiplicative hash of the four bytes; its top 14 bits pick the slot.
      const uint32_t h = (word * 2654435761u) >> (32 - kHashBits);
      const size_t seen = recent[h];
      // Only positions where a token starts are recorded; bytes inside a match are never hashed.
      recent[h] = i + 1;
      // The slot may hold a colliding position. MatchLength then measures the real repeat, which
      // loses to a longer candidate or ends as a literal.
      if (length < most && seen > 0 && i + 1 - seen <= kWindow) {
        const int again = MatchLength(xxData + i, i + 1 - seen, most);
        if (again > length) length = again, distance = int(i + 1 - seen);
      }
    }
    // Deflate has no match shorter than 3, so a shorter repeat is sent as one literal.
    if (length >= kMinMatch) {
      tokens.push_back(Match(length, distance));
      i += size_t(length);
    } else {
      tokens.push_back(Literal(xxData[i]));
      ++i;
    }
    // A full block is written here only while input remains, so the block after the loop is always
    // the one marked last. With xxSize 0, that block holds only the end-of-block symbol.
    if (tokens.size() == kTokensPerBlock && i < xxSize) {
      WriteBlock(bits, tokens, false);
      tokens.clear();
    }
  }
  WriteBlock(bits, tokens, true);
  bits.Finish();
  // Several times quicker than zlib's adler32, which took about half of the deflating.
  const uint32_t sum = libdeflate_adler32(1, xxData, xxSize);
  // zlib's trailer is the Adler-32 of the uncompressed input, most significant byte first.
  const char tail[4] = {char(sum >> 24), char(sum >> 16), char(sum >> 8), char(sum)};
  out.append(tail, 4);
  return out;
}

}  // namespace vcl
