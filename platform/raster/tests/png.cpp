#include "png.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rastertest {

namespace {

void put32(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

std::uint32_t get32(const std::string& in, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

const char Signature[] = "\x89PNG\r\n\x1a\n";

}  // namespace

std::vector<int> indicesOf(const raster::Rasteriser& picture) {
    std::vector<int> out(static_cast<std::size_t>(raster::Width) * raster::Height);
    for (int y = 0; y < raster::Height; ++y) {
        for (int x = 0; x < raster::Width; ++x) out[static_cast<std::size_t>(y * raster::Width + x)] = picture.colourIndexAt(x, y);
    }
    return out;
}

bool writePng(const raster::Rasteriser& picture, const std::string& path) {
    std::string raw;
    raw.reserve(static_cast<std::size_t>(raster::Width + 1) * raster::Height);
    std::vector<int> indices = indicesOf(picture);
    for (int y = 0; y < raster::Height; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < raster::Width; ++x) raw += static_cast<char>(indices[static_cast<std::size_t>(y * raster::Width + x)]);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::string header;
    put32(header, raster::Width);
    put32(header, raster::Height);
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, filter 0, no interlace
    std::string palette;
    for (int i = 0; i < 8; ++i) {
        raster::Rgba c = raster::colourOf(i);
        palette += static_cast<char>(c.red);
        palette += static_cast<char>(c.green);
        palette += static_cast<char>(c.blue);
    }
    std::string file(Signature, 8);
    chunk(file, "IHDR", header);
    chunk(file, "PLTE", palette);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << file;
    return static_cast<bool>(out);
}

std::vector<int> readPng(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || file.compare(0, 8, std::string(Signature, 8)) != 0) {
        error = path + " is not a PNG file";
        return {};
    }
    std::string header, palette, packed;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint32_t length = get32(file, at);
        if (at + 12 + length > file.size()) break;
        std::string type = file.substr(at + 4, 4);
        std::string data = file.substr(at + 8, length);
        if (type == "IHDR") header = data;
        if (type == "PLTE") palette = data;
        if (type == "IDAT") packed += data;
        at += 12 + length;
    }
    if (header.size() != 13 || get32(header, 0) != raster::Width || get32(header, 4) != raster::Height ||
        header.compare(8, 5, std::string("\x08\x03\x00\x00\x00", 5)) != 0) {
        error = path + " is not a 640 x 400 palette picture of eight-bit indices";
        return {};
    }
    // Palette entries as colour indices.
    std::vector<int> colourOfEntry;
    for (std::size_t i = 0; i + 2 < palette.size(); i += 3) {
        int found = -1;
        for (int c = 0; c < 8; ++c) {
            raster::Rgba want = raster::colourOf(c);
            if (static_cast<unsigned char>(palette[i]) == want.red && static_cast<unsigned char>(palette[i + 1]) == want.green &&
                static_cast<unsigned char>(palette[i + 2]) == want.blue) {
                found = c;
            }
        }
        colourOfEntry.push_back(found);
    }
    std::string raw(static_cast<std::size_t>(raster::Width + 1) * raster::Height, '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        error = path + ": the picture data does not unpack to 640 x 400";
        return {};
    }
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(raster::Width) * raster::Height);
    for (int y = 0; y < raster::Height; ++y) {
        const char* line = raw.data() + static_cast<std::size_t>(y) * (raster::Width + 1);
        if (line[0] != 0) {
            error = path + ": a row with a PNG filter (only unfiltered rows are read)";
            return {};
        }
        for (int x = 0; x < raster::Width; ++x) {
            auto entry = static_cast<unsigned char>(line[1 + x]);
            if (entry >= colourOfEntry.size() || colourOfEntry[entry] < 0) {
                error = path + ": a dot in a colour that is not one of the eight";
                return {};
            }
            out.push_back(colourOfEntry[entry]);
        }
    }
    return out;
}

}  // namespace rastertest
