// Zip archives are read from their central directory, the list at the archive's end that names
// each entry with its sizes and where its data is; zlib inflates the entry.
#include "metasequoia/mqoz_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/last_error.h"

namespace {

constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endRecordSignature = 0x06054b50;
constexpr std::size_t localHeaderBytes = 30, centralHeaderBytes = 46, endRecordBytes = 22;
constexpr std::size_t longestArchiveComment = 0xFFFF;
constexpr std::uint16_t storedMethod = 0, deflateMethod = 8;
constexpr std::uint16_t encryptedFlag = 1;
// A 32-bit field at its largest says the real value is in a ZIP64 record.
constexpr std::uint32_t zip64Marker = 0xFFFFFFFF;

std::uint16_t le16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t le32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool fail(const std::string& reason) {
    setLastFailure(("a .mqoz archive: " + reason).c_str());
    return false;
}

struct Entry {
    std::string name;
    std::uint16_t flags = 0, method = 0;
    std::uint32_t crc = 0, compressedSize = 0, size = 0, localOffset = 0;
};

bool isDocumentName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ending == ".mqo";
}

// The end record: the last place with its signature whose comment runs exactly to the end.
bool findEndRecord(const char* archive, std::size_t size, std::size_t& at) {
    if (size < endRecordBytes) return false;
    const std::size_t lowest = size - endRecordBytes > longestArchiveComment
                                   ? size - endRecordBytes - longestArchiveComment
                                   : 0;
    for (std::size_t p = size - endRecordBytes + 1; p-- > lowest;) {
        if (le32(archive + p) == endRecordSignature &&
            p + endRecordBytes + le16(archive + p + 20) == size) {
            at = p;
            return true;
        }
    }
    return false;
}

bool readCentralDirectory(const char* archive, std::size_t size, std::vector<Entry>& entries) {
    std::size_t end = 0;
    if (!findEndRecord(archive, size, end))
        return fail("damaged: no end of central directory record");
    const std::uint16_t count = le16(archive + end + 10);
    const std::uint32_t directorySize = le32(archive + end + 12),
                        directoryOffset = le32(archive + end + 16);
    if (le16(archive + end + 4) != 0 || le16(archive + end + 6) != 0 ||
        le16(archive + end + 8) != count)
        return fail("split across several files, which is not read");
    if (directoryOffset == zip64Marker || count == 0xFFFF)
        return fail("ZIP64 layout, which is not read");
    if (std::uint64_t(directoryOffset) + directorySize > end)
        return fail("damaged: the central directory runs past its end record");
    std::size_t p = directoryOffset;
    const std::size_t directoryEnd = std::size_t(directoryOffset) + directorySize;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (directoryEnd - p < centralHeaderBytes || le32(archive + p) != centralHeaderSignature)
            return fail("damaged: entry " + std::to_string(i + 1) +
                        " of the central directory at byte " + std::to_string(p) +
                        " is not an entry");
        Entry entry;
        entry.flags = le16(archive + p + 8);
        entry.method = le16(archive + p + 10);
        entry.crc = le32(archive + p + 16);
        entry.compressedSize = le32(archive + p + 20);
        entry.size = le32(archive + p + 24);
        const std::size_t nameLength = le16(archive + p + 28);
        const std::size_t variable = nameLength + le16(archive + p + 30) + le16(archive + p + 32);
        entry.localOffset = le32(archive + p + 42);
        if (directoryEnd - p - centralHeaderBytes < variable)
            return fail("damaged: entry " + std::to_string(i + 1) +
                        " of the central directory runs past its end");
        entry.name.assign(archive + p + centralHeaderBytes, nameLength);
        entries.push_back(std::move(entry));
        p += centralHeaderBytes + variable;
    }
    return true;
}

// Where the entry's data begins: after its local header, whose name and extra field may differ in
// length from the central directory's.
bool locateData(const char* archive, std::size_t size, const Entry& entry, std::size_t& dataAt) {
    const std::size_t at = entry.localOffset;
    if (at > size || size - at < localHeaderBytes || le32(archive + at) != localHeaderSignature)
        return fail("damaged: no local header of '" + entry.name + "' at byte " +
                    std::to_string(at));
    dataAt = at + localHeaderBytes + le16(archive + at + 26) + le16(archive + at + 28);
    if (dataAt > size || size - dataAt < entry.compressedSize)
        return fail("damaged: the data of '" + entry.name + "' runs past the end of the archive");
    return true;
}

bool inflateEntry(const char* data, const Entry& entry, std::string& document) {
    document.assign(entry.size, '\0');
    if (entry.method == storedMethod) {
        if (entry.compressedSize != entry.size)
            return fail("damaged: stored '" + entry.name + "' changes size");
        std::memcpy(document.data(), data, entry.size);
        return true;
    }
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return fail("zlib could not start inflating");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = entry.compressedSize;
    stream.next_out = reinterpret_cast<Bytef*>(document.data());
    stream.avail_out = entry.size;
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    const bool full = stream.avail_out == 0;
    const std::string zlibMessage = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    if (result == Z_STREAM_END && produced == entry.size) return true;
    if (result == Z_BUF_ERROR && full)
        return fail("damaged: '" + entry.name + "' inflates to more than its stated " +
                    std::to_string(entry.size) + " bytes");
    return fail(
        "damaged: '" + entry.name + "' does not inflate" +
        (zlibMessage.empty() ? " (its compressed data ends early)" : " (" + zlibMessage + ")"));
}

}  // namespace

bool looksLikeZipArchive(const char* data, std::size_t size) {
    return size >= 4 && (le32(data) == localHeaderSignature || le32(data) == endRecordSignature);
}

bool extractMqozDocument(const char* archive, std::size_t size, std::string& document) {
    std::vector<Entry> entries;
    if (!readCentralDirectory(archive, size, entries)) return false;
    const Entry* found = nullptr;
    int documents = 0;
    for (const Entry& entry : entries) {
        if (!isDocumentName(entry.name)) continue;
        ++documents;
        found = &entry;
    }
    if (documents != 1)
        return fail(documents == 0 ? "holds no Metasequoia document (.mqo)"
                                   : "holds " + std::to_string(documents) +
                                         " Metasequoia documents, one is read");
    const Entry& entry = *found;
    if (entry.flags & encryptedFlag) return fail("'" + entry.name + "' is encrypted");
    if (entry.method != storedMethod && entry.method != deflateMethod)
        return fail("'" + entry.name + "' is compressed with method " +
                    std::to_string(entry.method) + "; deflate is read");
    if (entry.size == zip64Marker || entry.compressedSize == zip64Marker ||
        entry.localOffset == zip64Marker)
        return fail("ZIP64 layout, which is not read");
    const std::uint64_t limit = mqozInflateLimitPerArchiveByte * size;
    if (entry.size > limit)
        return fail("'" + entry.name + "' would inflate to " + std::to_string(entry.size) +
                    " bytes, past the limit of " + std::to_string(limit) + " (" +
                    std::to_string(mqozInflateLimitPerArchiveByte) + " times the archive's size)");
    std::size_t dataAt = 0;
    if (!locateData(archive, size, entry, dataAt)) return false;
    if (!inflateEntry(archive + dataAt, entry, document)) return false;
    if (crc32(0L, reinterpret_cast<const Bytef*>(document.data()),
              static_cast<uInt>(document.size())) != entry.crc)
        return fail("damaged: the checksum of '" + entry.name + "' does not match its contents");
    return true;
}
