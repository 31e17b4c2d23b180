// SPDX-License-Identifier: MIT
#include "png_file.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <map>

namespace pictures {

namespace {

// Both directions use these eight bytes: writePng puts them first, readPng refuses a file without
// them, and chunksOf starts reading right behind them.
const std::string Signature("\x89PNG\r\n\x1a\n", 8);

// PNG colour types.
constexpr char Palette = 3;
constexpr char TrueColourAlpha = 6;

// Most significant byte first, the order PNG uses for its numbers: 300 becomes the bytes 0, 0, 1,
// 44.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

// The caller makes sure that four bytes exist at this place. The cast to unsigned char matters
// where char is signed: a byte of 0x80 or more would otherwise set all the higher bits of v.
std::uint32_t get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(in[at + i]);
    return v;
}

// The length counts the data alone, while the checksum covers the type and the data, so those two
// are joined first.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Alpha lands in the lowest byte, which the opacity test in writePng and its shifts for the
// palette entries rely on.
std::uint32_t colourAt(const Image& image, std::size_t dot) {
    const std::uint8_t* p = &image.rgba[dot * 4];
    return std::uint32_t {p[0]} << 24 | std::uint32_t {p[1]} << 16 | std::uint32_t {p[2]} << 8 | p[3];
}

}  // namespace

bool writePng(const Image& image, const std::string& path) {
    const std::size_t dots = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != dots * 4) return false;

    // The colours in order of first appearance, while they fit a palette.
    std::map<std::uint32_t, int> entryOf;
    std::vector<std::uint32_t> palette;
    bool indexed = true;
    // Stops at the first dot that is not opaque or at the 257th colour, whose index 256 would not
    // fit a byte. The palette is then incomplete, and RGBA is written without it.
    for (std::size_t dot = 0; dot < dots && indexed; ++dot) {
        std::uint32_t c = colourAt(image, dot);
        if ((c & 0xFF) != 0xFF) indexed = false;
        // A colour seen before keeps its index. A new one gets the palette's size before it is
        // added, so the first colour is 0.
        if (entryOf.emplace(c, static_cast<int>(palette.size())).second) palette.push_back(c);
        if (palette.size() > 256) indexed = false;
    }

    // Without the filter byte that starts each row: a picture 3 dots wide takes 1 + 3 bytes a row
    // as indices, 1 + 12 as RGBA.
    const auto rowBytes = static_cast<std::size_t>(image.width) * (indexed ? 1 : 4);
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (std::size_t dot = 0; dot < dots; ++dot) {
        if (dot % static_cast<std::size_t>(image.width) == 0) raw += '\0';  // filter: none
        if (indexed) {
            // The lookup adds no entry: indexed is still true only if the loop above went through
            // all the dots.
            raw += static_cast<char>(entryOf[colourAt(image, dot)]);
        } else {
            raw.append(reinterpret_cast<const char*>(&image.rgba[dot * 4]), 4);
        }
    }
    // The worst-case size goes in as the room available; compress2 replaces it with the size used,
    // to which the string is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::string header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header += '\x08';  // eight bits a sample or index
    header += indexed ? Palette : TrueColourAlpha;
    header += std::string(3, '\0');  // deflate, filter method 0, no interlace
    std::string file = Signature;
    chunk(file, "IHDR", header);
    // Three bytes an entry suffice, since a palette is used only when every alpha is 255. PNG
    // requires this chunk before the picture data.
    if (indexed) {
        std::string entries;
        for (std::uint32_t c : palette) {
            entries += static_cast<char>(c >> 24);
            entries += static_cast<char>(c >> 16);
            entries += static_cast<char>(c >> 8);
        }
        chunk(file, "PLTE", entries);
    }
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << file;
    // Closing flushes what is still buffered, so the result below also covers a failure of that
    // last write, as well as a file that did not open.
    out.close();
    return static_cast<bool>(out);
}

namespace {

// The chunks of a PNG file that a picture of this tool has.
struct Chunks {
    std::string header, palette, packed;
};

// The IHDR, PLTE and (joined) IDAT chunks of a file's bytes after the
// signature; a chunk that runs past the end ends the reading.
Chunks chunksOf(const std::string& file) {
    Chunks chunks;
    // Twelve bytes is the least a chunk takes: length, type and checksum, four each. This
    // condition also keeps the subtraction below from wrapping under zero.
    for (std::size_t at = Signature.size(); at + 12 <= file.size();) {
        std::uint32_t length = get32(file, at);
        if (length > file.size() - at - 12) break;
        std::string type = file.substr(at + 4, 4);
        if (type == "IHDR") chunks.header = file.substr(at + 8, length);
        if (type == "PLTE") chunks.palette = file.substr(at + 8, length);
        // PNG lets one compressed stream be split over several IDAT chunks, so the pieces are
        // appended in file order before unpacking.
        if (type == "IDAT") chunks.packed += file.substr(at + 8, length);
        at += 12 + length;
    }
    return chunks;
}

// The dots of unpacked, unfiltered rows as R G B A, through the palette when
// there is one; "" or what is wrong with them.
std::string dotsOf(const std::string& raw, const std::string& palette, bool indexed, Image& image) {
    const auto width = static_cast<std::size_t>(image.width), height = static_cast<std::size_t>(image.height);
    const std::size_t rowBytes = width * (indexed ? 1u : 4u);
    image.rgba.clear();
    image.rgba.reserve(width * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        // Needs raw to hold height rows of rowBytes + 1 bytes, which readPng has checked by then.
        const char* line = raw.data() + y * (rowBytes + 1);
        if (line[0] != 0) return "a row with a PNG filter (only unfiltered rows are read)";
        for (std::size_t x = 0; x < width; ++x) {
            if (!indexed) {
                image.rgba.insert(image.rgba.end(), line + 1 + x * 4, line + 1 + x * 4 + 4);
                continue;
            }
            auto entry = static_cast<std::size_t>(static_cast<unsigned char>(line[1 + x]));
            // With a palette of 6 bytes, entry 1 ends at byte 6 and is accepted; entry 2 would
            // need 9.
            if (entry * 3 + 3 > palette.size()) return "a dot whose palette entry is missing";
            for (std::size_t i = 0; i < 3; ++i) image.rgba.push_back(static_cast<std::uint8_t>(palette[entry * 3 + i]));
            image.rgba.push_back(0xFF);
        }
    }
    return "";
}

}  // namespace

bool readPng(const std::string& path, Image& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.compare(0, Signature.size(), Signature) != 0) {
        error = path + " is not a PNG file";
        return false;
    }
    const Chunks chunks = chunksOf(file);
    const std::string& header = chunks.header;
    // The size is tested first, so the indexing after it stays within the header. A file without
    // an IHDR chunk has an empty header and ends here too.
    if (header.size() != 13 || header[8] != '\x08' || (header[9] != Palette && header[9] != TrueColourAlpha) ||
        header.compare(10, 3, std::string(3, '\0')) != 0) {
        error = path + " is not an eight-bit palette or RGBA picture without interlace";
        return false;
    }
    const bool indexed = header[9] == Palette;
    const std::uint32_t width = get32(header, 0), height = get32(header, 4);
    // The upper limit also keeps the 32-bit product below from wrapping: 16384 rows of 65537 bytes
    // are 1,073,758,208.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        error = path + ": a picture of " + std::to_string(width) + " x " + std::to_string(height) + " dots";
        return false;
    }
    std::string raw((width * (indexed ? 1u : 4u) + 1) * height, '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The buffer has exactly the expected size: more data makes uncompress fail, and less shows in
    // rawSize.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(chunks.packed.data()),
                   static_cast<uLong>(chunks.packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        error = path + ": the picture data does not unpack to " + std::to_string(width) + " x " +
                std::to_string(height) + " dots";
        return false;
    }
    // Set before dotsOf, which takes the dimensions from the image. Earlier failures leave the
    // caller's image as it was; one in dotsOf leaves it partly filled.
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    if (std::string fault = dotsOf(raw, chunks.palette, indexed, image); !fault.empty()) {
        error = path + ": " + fault;
        return false;
    }
    return true;
}

}  // namespace pictures
