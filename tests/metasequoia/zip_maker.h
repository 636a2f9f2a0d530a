// Zip archives made for the tests, as zip tools write them: each entry's local header and data,
// then the central directory and its end record. zlib deflates the data.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string data;
    bool deflated = true;  // else stored
};

namespace zip_maker {

inline void put16(std::string& out, unsigned value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline std::string rawDeflate(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace zip_maker

// Offsets of the fields the tests damage, from the start of an entry's central directory header.
constexpr std::size_t zipCentralFlags = 8, zipCentralMethod = 10, zipCentralSize = 24;

inline std::string makeZipArchive(const std::vector<ZipEntry>& entries) {
    using namespace zip_maker;
    std::string archive, directory;
    for (const ZipEntry& entry : entries) {
        const std::string packed = entry.deflated ? rawDeflate(entry.data) : entry.data;
        const std::uint32_t crc = std::uint32_t(
            crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()), uInt(entry.data.size())));
        const std::uint32_t offset = std::uint32_t(archive.size());
        const unsigned method = entry.deflated ? 8 : 0;
        put32(archive, 0x04034b50);
        put16(archive, 20), put16(archive, 0), put16(archive, method), put16(archive, 0),
            put16(archive, 0x21);
        put32(archive, crc), put32(archive, std::uint32_t(packed.size())),
            put32(archive, std::uint32_t(entry.data.size()));
        put16(archive, unsigned(entry.name.size())), put16(archive, 0);
        archive += entry.name + packed;

        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, method);
        put16(directory, 0), put16(directory, 0x21);
        put32(directory, crc), put32(directory, std::uint32_t(packed.size())),
            put32(directory, std::uint32_t(entry.data.size()));
        put16(directory, unsigned(entry.name.size())), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
        directory += entry.name;
    }
    const std::uint32_t directoryAt = std::uint32_t(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0), put16(archive, 0), put16(archive, unsigned(entries.size())),
        put16(archive, unsigned(entries.size()));
    put32(archive, std::uint32_t(directory.size())), put32(archive, directoryAt), put16(archive, 0);
    return archive;
}

// Where the central directory header of the archive's first entry begins.
inline std::size_t firstCentralHeader(const std::string& archive) {
    return archive.find("PK\x01\x02");
}
