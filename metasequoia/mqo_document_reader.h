// Working state of one document read and the readers of its chunks.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "metasequoia/mqo_completeness.h"
#include "metasequoia/mqo_text.h"
#include "model/scene.h"

// The format a document's second line names: what the reader accepts of its faces and chunks.
enum class MqoVersion { Ver10, Ver11 };

// Mirror mask bits kept in an object's `remap` while the document is read.
constexpr int MirrorMaskX = 1, MirrorMaskY = 2, MirrorMaskZ = 4;

struct MqoReader {
    MqoReader(MqoInput& input_, Scene& scene_) : input(input_), scene(scene_) {}

    MqoInput& input;
    Scene& scene;
    std::string_view line;    // the line being read: valid until the next line or block is taken
    std::string lineStorage;  // holds the line when it cannot be viewed in place
    std::string part;         // text taken out of the line
    MqoVersion version = MqoVersion::Ver10;
    // Names are UTF-8 ("CodePage utf8"): each is turned into the host's Shift-JIS as it is read.
    bool utf8Names = false;
    bool truncated = false;       // the document ended inside a binary block
    std::size_t truncatedAt = 0;  // where that block's data begins
    // Texture index by name, so each distinct name is looked up in constant time.
    std::unordered_map<std::string, int> textureByName;
    // Hierarchy depth of each object as the parent search counts it (1 for a root).
    std::vector<int> chainLength;
    // For each chain length, the latest finished object that has it (-1 for none).
    std::vector<int> latestWithChainLength;
    // What the document states against what it held, for the warnings about a document cut short.
    MqoCompleteness completeness;
    // Document position up to which the lists read so far have claimed the bytes for their
    // reservations (see plausibleCount).
    std::size_t claimedUntil = 0;

    int readLine() {
        const int read = input.readLine(line, lineStorage);
        if (read == 0) completeness.countLine();
        return read;
    }
};

// The name just taken into reader.part, in the host's code page (see the document's code page).
void convertNameToHostCodePage(MqoReader& reader);

// Each reads its chunk's lines after the header line held in reader.line.
void readMaterialChunk(MqoReader& reader);
void readObjectChunk(MqoReader& reader);
// Point and face lists of the object at `objectIndex`; the header line is in reader.line.
void readTextPoints(MqoReader& reader, int objectIndex);
void readBinaryPoints(MqoReader& reader, int objectIndex);
void readFaces(MqoReader& reader, int objectIndex);

// The integer after the first occurrence of `keyword` in the line (0 when there is none).
long long countAfter(std::string_view line, std::string_view keyword);

// How many more entries to reserve for a stated count when each takes at least `bytesPerEntry`
// bytes of what is left of the document, so a false count cannot reserve more than the file can
// fill. The entries claim their bytes: a later list counts only the bytes after the claimed ones,
// so that many lists stating false counts reserve no more in all than the file can fill (each
// counting the same rest of the file again would reserve the square of its size). A true count
// claims no more than its own list's bytes. The result keeps `alreadyHeld` plus it within the
// range of int.
int plausibleCount(MqoReader& reader, long long statedCount, std::size_t bytesPerEntry,
                   int alreadyHeld);
