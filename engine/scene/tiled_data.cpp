// Tile layer data: CSV, or base64 of little-endian gids, raw or packed by zlib, gzip or zstd.

#include <zlib.h>
#include <zstd.h>

#include <cstring>

#include "engine/scene/tiled_map.h"

namespace engine::tiled {

namespace {

// Turns the text of a tile layer into 32-bit gids, or into a message that says what is wrong; an
// empty string means success. DecodeTileData picks the path: CSV is parsed straight into numbers,
// while base64 goes through DecodeBase64, then Inflate, Unzstd or neither, and the bytes are
// joined four at a time into gids. The unpackers are told how many bytes the layer needs, so their
// output buffer stays bounded however far the packed data would expand. One length check then
// serves raw and unpacked data alike.
int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Standard base64; white space between characters is allowed, as Tiled indents the text.
std::string DecodeBase64(const std::string& text, std::vector<unsigned char>& out) {
  // Collects 6-bit values, the oldest highest. "AQID" gives 0, 16, 8 and 3, so bits becomes
  // 0x010203 and the bytes 1, 2 and 3 come out.
  std::uint32_t bits = 0;
  int count = 0;
  std::size_t padding = 0;
  for (unsigned char c : text) {
    if (IsSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    if (padding > 0) return "base64 data has characters after its '=' padding";
    const int v = Base64Value(c);
    if (v < 0) return std::string("base64 data holds '") + static_cast<char>(c) + "', which is not base64";
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<unsigned char>(bits >> 16));
      out.push_back(static_cast<unsigned char>(bits >> 8));
      out.push_back(static_cast<unsigned char>(bits));
      bits = 0;
      count = 0;
    }
  }
  // One leftover character carries only 6 bits, too few for a byte. Missing padding is accepted,
  // because the leftover count alone decides how many bytes remain.
  if (count == 1 || padding > 2) return "base64 data is cut short";
  // Two leftover characters hold 12 bits, of which the low 4 are filler; three hold 18, which
  // makes two bytes and 2 filler bits.
  if (count == 2) out.push_back(static_cast<unsigned char>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<unsigned char>(bits >> 10));
    out.push_back(static_cast<unsigned char>(bits >> 2));
  }
  return "";
}

// zlib and gzip streams both (inflate tells them apart by their header).
std::string Inflate(const std::vector<unsigned char>& in, std::size_t expected, std::vector<unsigned char>& out) {
  out.assign(expected + 1, 0);  // one byte more shows data that is too long
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) return "cannot start zlib";
  z.next_in = const_cast<unsigned char*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH expects the whole stream to fit in one call. Data that is too long fills the buffer
  // and stops before Z_STREAM_END, unless it is exactly one byte over; the caller's length check
  // catches that case.
  const int rc = inflate(&z, Z_FINISH);
  const std::size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    if (produced > expected) return "compressed data holds more tiles than the layer";
    return "compressed data is broken (" + std::string(z.msg != nullptr ? z.msg : "cut short") + ")";
  }
  out.resize(produced);
  return "";
}

std::string Unzstd(const std::vector<unsigned char>& in, std::size_t expected, std::vector<unsigned char>& out) {
  out.assign(expected + 1, 0);
  ZSTD_DCtx* ctx = ZSTD_createDCtx();
  ZSTD_inBuffer src{in.data(), in.size(), 0};
  ZSTD_outBuffer dst{out.data(), out.size(), 0};
  // zstd returns 0 once a frame is fully decoded and flushed, so any nonzero start value enters
  // the loop.
  std::size_t rc = 1;
  while (rc != 0) {
    rc = ZSTD_decompressStream(ctx, &dst, &src);
    if (ZSTD_isError(rc)) {
      ZSTD_freeDCtx(ctx);
      return std::string("zstd data is broken (") + ZSTD_getErrorName(rc) + ")";
    }
    if (dst.pos == dst.size) break;           // too long: the size check below says so
    if (src.pos == src.size && rc != 0) {     // needs more input than there is
      ZSTD_freeDCtx(ctx);
      return "zstd data is cut short";
    }
  }
  ZSTD_freeDCtx(ctx);
  out.resize(dst.pos);
  return "";
}

std::string DecodeCsv(const std::string& text, std::size_t count, std::vector<std::uint32_t>& out) {
  out.clear();
  out.reserve(count);
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    std::uint64_t v = 0;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
      // Checked after every digit, so v never exceeds 32 bits before the next multiply and the
      // 64-bit sum cannot overflow, however many digits follow.
      if (v > 0xffffffffull) return "a gid in the CSV data is larger than 32 bits";
      ++i;
    }
    if (i == start) return "CSV data holds '" + std::string(1, text[i]) + "' where a gid belongs";
    out.push_back(static_cast<std::uint32_t>(v));
    while (i < text.size() && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
    // A comma after the last gid is accepted, since the outer loop then finds nothing left: "1,2,"
    // gives two gids.
    if (i < text.size()) {
      if (text[i] != ',') return "CSV data holds '" + std::string(1, text[i]) + "' where a comma belongs";
      ++i;
    }
  }
  if (out.size() != count) {
    return "CSV data has " + std::to_string(out.size()) + " gids, the layer needs " + std::to_string(count);
  }
  return "";
}

}  // namespace

std::string DecodeTileData(const std::string& text, const std::string& encoding, const std::string& compression,
                           std::size_t count, std::vector<std::uint32_t>& out) {
  if (encoding == "csv") {
    if (!compression.empty()) return "CSV data cannot be compressed (compression '" + compression + "')";
    return DecodeCsv(text, count, out);
  }
  if (encoding != "base64") return "unknown tile data encoding '" + encoding + "' (expected csv or base64)";
  std::vector<unsigned char> raw;
  if (std::string problem = DecodeBase64(text, raw); !problem.empty()) return problem;
  std::vector<unsigned char> bytes;
  const std::size_t expected = count * 4;
  if (compression.empty()) {
    bytes = std::move(raw);
  } else if (compression == "zlib" || compression == "gzip") {
    if (std::string problem = Inflate(raw, expected, bytes); !problem.empty()) return problem;
  } else if (compression == "zstd") {
    if (std::string problem = Unzstd(raw, expected, bytes); !problem.empty()) return problem;
  } else {
    return "unknown compression '" + compression + "' (expected zlib, gzip or zstd)";
  }
  if (bytes.size() != expected) {
    return "tile data has " + std::to_string(bytes.size()) + " bytes, the layer needs " + std::to_string(expected) +
           " (" + std::to_string(count) + " gids)";
  }
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Joining by shifts gives the same gid on any host byte order. The bytes 05 00 00 80 become
    // 0x80000005, which is gid 5 with kFlipH set.
    out[i] = static_cast<std::uint32_t>(bytes[i * 4]) | static_cast<std::uint32_t>(bytes[i * 4 + 1]) << 8 |
             static_cast<std::uint32_t>(bytes[i * 4 + 2]) << 16 | static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24;
  }
  return "";
}

}  // namespace engine::tiled
