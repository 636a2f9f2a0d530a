#include "lightwave/lwo2_writer.h"

#include <new>
#include <string>

#include "lightwave/lwo2_write_parts.h"
#include "lightwave/staged_files.h"
#include "passes/axes.h"
#include "passes/cleanup.h"
#include "passes/hierarchy.h"
#include "platform/last_error.h"

namespace {

// LightWave's conventions: every polygon has a surface, free edges are two-point polygons, the
// opposite winding, v counted from the bottom of the image, world-space points, axes (x, y, -z).
void convertForLightWave(Scene& scene) {
    assignDefaultMaterial(scene);
    replaceEdgesWithLines(scene);
    flipTextureCoordinates(scene, FlipV);
    reverseBakeAndRemapAxes(scene, AxisPosX, AxisPosY, AxisNegZ);
    setHandedness(scene, 1);
}

// The FORM body after the form type: tags, layers, clips, surfaces. False when some value
// cannot be encoded.
bool buildBody(const Scene& scene, ByteBuffer& form) {
    ChunkWriter chunk;
    writeTags(scene, chunk, form);
    for (int j = 0; j < scene.objectCount; ++j) writeLayer(scene, j, chunk, form);
    for (int i = 0; i < scene.textureCount; ++i) writeClip(scene.textures[i], i + 1, chunk, form);
    for (int m = 0; m < scene.materialCount; ++m) writeSurface(scene.materials[m], chunk, form);
    return form.ok();
}

// A count with thousands separators, as the reasons show limits ("16,777,216").
std::string grouped(long long n) {
    std::string digits = std::to_string(n);
    for (int at = int(digits.size()) - 3; at > (n < 0 ? 1 : 0); at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

// Why the converted scene cannot be written as LWO2, or "" when its counts fit the format: layers
// and surfaces are numbered in 16 bits (from 1), point indices take at most 24 bits.
std::string countBeyondFormat(const Scene& scene) {
    constexpr int MaxNumbered = 0x10000;
    constexpr long long MaxLayerPoints = MaxVxIndex + 1LL;
    if (scene.objectCount > MaxNumbered)
        return grouped(scene.objectCount) + " layers: an LWO2 object holds at most " + grouped(MaxNumbered);
    if (scene.materialCount > MaxNumbered)
        return grouped(scene.materialCount) + " surfaces: an LWO2 object holds at most " + grouped(MaxNumbered);
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        if (object.pointCount > MaxLayerPoints)
            return "layer \"" + std::string(object.name ? object.name : "") + "\" has " + grouped(object.pointCount) +
                   " points: an LWO2 layer holds at most " + grouped(MaxLayerPoints);
    }
    return std::string();
}

void recordUnwritable(const std::string& reason) {
    const std::string text = "cannot be written as LWO2: " + reason;
    setLastFailure(text.c_str());
}

// Checks `working`, then converts it in place to LightWave's conventions. False (reason recorded)
// when the scene holds a value the format cannot represent.
bool prepareForLwo2(Scene& working) {
    if (!referencesValid(working)) {
        recordUnwritable("the scene refers to a point, map entry, material or texture that does not exist");
        return false;
    }
    // Counted before the conversion, which costs time in proportion to them, and after it, which
    // can add the default surface.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) convertForLightWave(working);
        const std::string beyond = countBeyondFormat(working);
        if (!beyond.empty()) {
            recordUnwritable(beyond);
            return false;
        }
    }
    return true;
}

constexpr std::uint64_t MaxFormBody = 0xFFFFFFFFu;

void recordBodyUnwritable() { recordUnwritable("an index or a length is too large for the format"); }
void recordTooLarge() { recordUnwritable("the object is larger than 4 GB"); }

// The FORM body of a file being written: its bytes go to the file as soon as a chunk ends or
// outgrows a small block, which is reused, so the body is never held in memory. `offset` 0 is the
// first byte after the FORM header.
class StreamedBody : public ByteBuffer {
public:
    explicit StreamedBody(StagedFiles::Output& out) : out_(out) {}

    // Hands on what is still held; false when a file write failed.
    bool flush() {
        handOn(data(), size());
        dropBytes();
        return !out_.failed();
    }
    std::uint64_t written() const { return written_; }

private:
    static constexpr std::uint64_t HeaderSize = 8;

    bool handOn(const std::uint8_t* data, std::size_t size) override {
        // Bytes of a body that failed, or past what the FORM size can state, are not written.
        if (ok() && written_ + size <= MaxFormBody) out_.write(data, size);
        written_ += size;
        return true;
    }
    std::uint64_t handedOn() const override { return written_; }
    void patch(std::uint64_t offset, const std::uint8_t bytes[4]) override {
        if (ok() && offset + 4 <= MaxFormBody) out_.overwrite(std::size_t(HeaderSize + offset), bytes, 4);
    }

    StagedFiles::Output& out_;
    std::uint64_t written_ = 0;
};

// Writes the converted scene to `out` as an LWO2 file: "FORM" and a size filled in once the body
// is written. False when a write failed or a value cannot be encoded (reason recorded).
bool streamLwo2(const Scene& scene, StagedFiles::Output& out) {
    std::uint8_t header[8] = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    if (!out.write(header, sizeof header)) return false;
    StreamedBody body(out);
    body.appendId4("LWO2");
    const bool built = buildBody(scene, body);
    if (!body.flush()) return false;
    if (!built) {
        recordBodyUnwritable();
        return false;
    }
    if (body.written() > MaxFormBody) {
        recordTooLarge();
        return false;
    }
    const std::uint32_t size = std::uint32_t(body.written());
    const std::uint8_t length[4] = {std::uint8_t(size >> 24), std::uint8_t(size >> 16), std::uint8_t(size >> 8),
                                    std::uint8_t(size)};
    return out.overwrite(4, length, sizeof length);
}

}  // namespace

bool encodeLwo2Consuming(Scene& working, Lwo2Bytes& out) {
    if (!prepareForLwo2(working)) return false;
    out.body.clear();
    out.body.appendId4("LWO2");
    if (!buildBody(working, out.body)) {
        recordBodyUnwritable();
        return false;
    }
    if (out.body.size() > MaxFormBody) {
        recordTooLarge();
        return false;
    }
    out.header.clear();
    out.header.appendId4("FORM");
    out.header.appendU4(std::uint32_t(out.body.size()));
    return true;
}

bool writeLwo2FileConsuming(const char* path, Scene& working) {
    if (!path) return false;
    try {
        if (!prepareForLwo2(working)) return false;
        StagedFiles files;
        return files.stage(path, [&](StagedFiles::Output& out) { return streamLwo2(working, out); }) &&
               files.commit();
    } catch (const std::bad_alloc&) {
        setLastFailure("out of memory");  // a chunk could not be held in memory
        return false;
    }
}

bool writeLwo2File(const char* path, const Scene& scene) {
    if (!path) return false;
    if (!referencesValid(scene)) {
        recordUnwritable("the scene refers to a point, map entry, material or texture that does not exist");
        return false;
    }
    Scene working;
    working.copyFrom(scene);
    return writeLwo2FileConsuming(path, working);
}
