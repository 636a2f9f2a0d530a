#include "lightwave/object_form.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/last_error.h"

namespace {

std::string idText(std::uint32_t id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((id >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

void recordReadFailure(const char* action, int error) {
    const std::string text = std::string("cannot ") + action + " the file: " + std::strerror(error);
    setLastFailure(text.c_str());
}

}  // namespace

void recordDamagedChunk(const ObjectChunk& chunk, const std::uint8_t* fileStart) {
    const std::string text = "damaged: the '" + idText(chunk.id) + "' chunk at byte " +
                             std::to_string(chunk.data - fileStart - 8) +
                             " does not hold what its header states";
    setLastFailure(text.c_str());
}

bool listObjectChunks(const std::uint8_t* data, std::size_t size, std::uint32_t formType,
                      std::vector<ObjectChunk>& chunks) {
    chunks.clear();
    ByteReader in(data, size);
    std::uint32_t form = 0, formSize = 0, type = 0;
    if (readId4Code(in, form) != 4 || form != id4Code("FORM") || readU4(in, &formSize, 1) != 4 ||
        readId4Code(in, type) != 4) {
        setLastFailure("not a LightWave object");
        return false;
    }
    if (type != formType) {
        if (type == id4Code("LWO3"))
            setLastFailure(
                "a LightWave LWO3 object: this version is not supported (Tarnwick.ini, [Import] "
                "ReadLWO3=1 reads it)");
        else
            setLastFailure(
                ("not a LightWave object (a FORM of type '" + idText(type) + "')").c_str());
        return false;
    }

    // The consumed count starts with the form type, as the FORM size counts it. Fewer bytes left in
    // the FORM than a chunk header takes are padding some writers leave: they are not read.
    constexpr std::uint64_t ChunkHeaderBytes = 8;
    std::uint64_t consumed = 4;
    while (consumed + ChunkHeaderBytes <= formSize) {
        if (in.atEnd()) break;  // the file ends between chunks: everything it holds was read
        const std::size_t at = size - in.remaining();
        ObjectChunk chunk;
        if (readId4Code(in, chunk.id) != 4 || readU4(in, &chunk.length, 1) != 4) {
            const std::string text = "damaged: cut short at byte " + std::to_string(size) +
                                     ", inside the chunk header at byte " + std::to_string(at);
            setLastFailure(text.c_str());
            return false;
        }
        const std::size_t left = in.remaining();
        ByteReader content;
        if (!in.takeBytes(chunk.length, content)) {
            const std::string text = "damaged: the '" + idText(chunk.id) + "' chunk at byte " +
                                     std::to_string(at) + " runs past the end of the file (" +
                                     std::to_string(chunk.length) + " bytes stated, " +
                                     std::to_string(left) + " left)";
            setLastFailure(text.c_str());
            return false;
        }
        chunk.data = content.current();
        chunks.push_back(chunk);
        consumed += ChunkHeaderBytes + std::uint64_t(chunk.length);
    }
    return true;
}

bool loadObjectFile(const char* path, ObjectBytes& bytes) {
    bytes.clear();
    std::FILE* in = path ? std::fopen(path, "rb") : nullptr;
    if (!in) {
        recordReadFailure("open", path ? errno : ENOENT);
        return false;
    }
    // The stream's size is only a hint: a folder, for one, reports an absurd size and reads
    // nothing, and a file may change while it is read. The expected bytes are read straight into
    // place; whatever follows them is read in blocks.
    std::size_t expected = 0;
    if (std::fseek(in, 0, SEEK_END) == 0) {
        const long length = std::ftell(in);
        if (length > 0 && length < (1L << 30)) expected = std::size_t(length);
        std::rewind(in);
    }
    bytes.resize(expected);
    const std::size_t first = expected ? std::fread(bytes.data(), 1, expected, in) : 0;
    bytes.resize(first);
    if (first == expected) {
        std::uint8_t block[65536];
        std::size_t got;
        while ((got = std::fread(block, 1, sizeof block, in)) > 0)
            bytes.insert(bytes.end(), block, block + got);
    }
    const bool good = !std::ferror(in);
    const int error = errno;
    std::fclose(in);
    if (!good) {
        recordReadFailure("read", error);
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return good;
}
