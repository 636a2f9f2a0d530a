// Document header, top-level chunk dispatch and the checks run once the whole document is read.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "metasequoia/mqo_document_reader.h"
#include "metasequoia/mqo_numbers.h"
#include "metasequoia/mqo_reader.h"
#include "metasequoia/mqoz_archive.h"
#include "platform/last_error.h"

namespace {

// The header names the kind of document on its first line and the format on its second. False, with
// the reason recorded as the last failure, unless it is a format the options read.
bool readHeader(MqoReader& reader, const MqoReadOptions& options) {
    if (reader.readLine() != 0 || reader.line != "Metasequoia Document") {
        setLastFailure("not a Metasequoia document");
        return false;
    }
    const bool read = reader.readLine() == 0;
    if (read && reader.line == "Format Text Ver 1.0") return true;
    if (read && reader.line == "Format Text Ver 1.1" && options.readVer11) {
        reader.version = MqoVersion::Ver11;
        return true;
    }
    // Another version or the compressed layout: named as the document states it, kept to one short
    // line.
    constexpr std::size_t shownLength = 40;
    std::string format(reader.line.substr(0, shownLength));
    for (char& c : format)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    std::string text = "a Metasequoia \"" + format + "\" document: this version is not supported";
    if (reader.line == "Format Text Ver 1.1")
        text += " (Ostrevan.ini, [Import] ReadVer11=1 reads it)";
    setLastFailure(text.c_str());
    return false;
}

// Drops the lines of a chunk the reader does not use, up to its closing brace in the first column.
void skipChunk(MqoReader& reader) {
    const std::string name(reader.line.substr(0, reader.line.find_first_of(" \t{")));
    reader.completeness.openChunk(name.empty() ? "a chunk without a name"
                                               : "the " + name + " chunk");
    while (reader.readLine() == 0) {
        if (beginsWith(reader.line, "}")) return reader.completeness.closeChunk();
    }
}

// "CodePage utf8" says the names that follow are UTF-8; any other code page (or none) leaves them
// in the host's Shift-JIS. Ver 1.1 documents write it after the format line or in the Scene chunk.
void readCodePage(MqoReader& reader, std::string_view line) {
    const std::ptrdiff_t at = findText(line, "CodePage ", 0);
    std::size_t p = static_cast<std::size_t>(at) + std::strlen("CodePage ");
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    std::size_t end = p;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    std::string name(line.substr(p, end - p));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    reader.utf8Names = name == "utf8" || name == "utf-8";
}

bool declaresCodePage(const MqoReader& reader, std::string_view line) {
    return reader.version == MqoVersion::Ver11 && containsText(line, "CodePage ");
}

// The Scene chunk holds the view; of a Ver 1.1 document the reader takes only its code page.
void readSceneChunk(MqoReader& reader) {
    reader.completeness.openChunk("the Scene chunk");
    while (reader.readLine() == 0) {
        if (beginsWith(reader.line, "}")) return reader.completeness.closeChunk();
        if (declaresCodePage(reader, reader.line)) readCodePage(reader, reader.line);
    }
}

void readChunks(MqoReader& reader) {
    while (!reader.truncated && reader.readLine() == 0) {
        const std::string_view line = reader.line;
        if (beginsWith(line, "Eof")) return reader.completeness.sawEof();
        if (!containsText(line, "{")) {
            if (declaresCodePage(reader, line)) readCodePage(reader, line);
            continue;
        }
        if (beginsWith(line, "Material "))
            readMaterialChunk(reader);
        else if (beginsWith(line, "Object "))
            readObjectChunk(reader);
        else if (reader.version == MqoVersion::Ver11 && beginsWith(line, "Scene "))
            readSceneChunk(reader);
        else
            skipChunk(reader);
    }
}

// Material indices are only known to be valid once every material chunk has been read: a face
// whose index names no material of the document gets none.
void dropUnknownMaterials(Scene& scene) {
    for (int o = 0; o < scene.objectCount; ++o) {
        SceneObject& object = scene.objects[o];
        for (int p = 0; p < object.polygonCount; ++p) {
            int& material = object.polygons[p].material;
            if (material < 0 || material >= scene.materialCount) material = -1;
        }
    }
}

void recordFileFailure(const char* action, int error) {
    const std::string text = std::string("cannot ") + action + " the file: " + std::strerror(error);
    setLastFailure(text.c_str());
}

}  // namespace

long long countAfter(std::string_view line, std::string_view keyword) {
    const std::ptrdiff_t at = findText(line, keyword, 0);
    if (at < 0) return 0;
    std::size_t position = static_cast<std::size_t>(at) + keyword.size();
    std::int64_t count = 0;
    return scanInteger(line, position, count) ? count : 0;
}

int plausibleCount(MqoReader& reader, long long statedCount, std::size_t bytesPerEntry,
                   int alreadyHeld) {
    if (statedCount <= 0) return 0;
    const std::size_t from = std::max(reader.input.position(), reader.claimedUntil);
    const std::size_t unclaimed = reader.input.length() > from ? reader.input.length() - from : 0;
    const long long fits = static_cast<long long>(unclaimed / bytesPerEntry);
    const long long room = static_cast<long long>(INT_MAX) - alreadyHeld;
    const long long count = std::max(0LL, std::min({statedCount, fits, room}));
    reader.claimedUntil = from + static_cast<std::size_t>(count) * bytesPerEntry;
    return static_cast<int>(count);
}

namespace {

// Reads the document from `input` into the emptied scene; false, with the reason recorded, when it
// is not one the reader supports, when the file could not be read to its end or when it ends
// inside a binary point block.
bool readDocument(MqoInput& input, Scene& scene, const MqoReadOptions& options) {
    scene.reset();
    MqoReader reader(input, scene);
    const bool supported = readHeader(reader, options);
    if (supported) readChunks(reader);
    if (input.readError() != 0) {
        recordFileFailure("read", input.readError());
        scene.reset();
        return false;
    }
    if (!supported) return false;
    if (reader.truncated) {
        const std::string text = "damaged: cut short at byte " + std::to_string(input.length()) +
                                 ", inside the binary point list at byte " +
                                 std::to_string(reader.truncatedAt);
        setLastFailure(text.c_str());
        scene.reset();
        return false;
    }
    dropUnknownMaterials(scene);
    finishMqoScene(scene);
    if (options.shortfalls) *options.shortfalls = reader.completeness.shortfalls();
    return true;
}

// The file's length when it is a regular file (a folder opens too and reports an absurd length).
bool regularFileLength(const char* path, std::size_t& length) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > std::numeric_limits<std::size_t>::max()) return false;
    length = static_cast<std::size_t>(size);
    return true;
}

// Reads anything that is not a regular file whole, growing the vector as the bytes come.
bool readAllBytes(std::FILE* file, std::vector<char>& bytes) {
    bytes.resize(65536);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(2 * bytes.size());
        const std::size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file);
        used += got;
        if (got == 0) break;
    }
    bytes.resize(used);
    return !std::ferror(file);
}

// Looks at the file's first bytes and goes back to its start.
bool startsAsArchive(std::FILE* file) {
    char head[4];
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    return looksLikeZipArchive(head, got);
}

}  // namespace

bool readMqoDocument(const char* data, std::size_t size, Scene& scene,
                     const MqoReadOptions& options) {
    if (!looksLikeZipArchive(data, size)) {
        MqoInput input(data, size);
        return readDocument(input, scene, options);
    }
    scene.reset();
    if (!options.readVer11) {
        setLastFailure(
            "a .mqoz archive: this version is not supported (Ostrevan.ini, [Import] ReadVer11=1 "
            "reads it)");
        return false;
    }
    std::string document;
    if (!extractMqozDocument(data, size, document)) return false;
    // What the archive holds is read as a document, never as another archive.
    MqoInput input(document.data(), document.size());
    return readDocument(input, scene, options);
}

bool readMqoFile(const char* path, Scene& scene, const MqoReadOptions& options) {
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        recordFileFailure("open", path ? errno : ENOENT);
        return false;
    }
    // A regular file is read block by block as the document is read, so that it is never held
    // whole; an archive is read whole, to be inflated.
    std::size_t length = 0;
    if (regularFileLength(path, length) && !startsAsArchive(file)) {
        MqoInput input(file, length);
        const bool read = readDocument(input, scene, options);
        std::fclose(file);
        return read;
    }
    std::vector<char> bytes;
    const bool read = readAllBytes(file, bytes);
    const int error = errno;
    std::fclose(file);
    if (!read) {
        recordFileFailure("read", error);
        scene.reset();
        return false;
    }
    return readMqoDocument(bytes.data(), bytes.size(), scene, options);
}
