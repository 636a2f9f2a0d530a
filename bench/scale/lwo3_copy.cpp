#include "lwo3_copy.h"

#include <cstdio>
#include <vector>

#include "lightwave/object_form.h"

namespace {

// An LWO3 nested item or form appended to `out`.
void item(ByteBuffer& out, const char* id, const ByteBuffer& content) {
    out.appendId4(id);
    out.appendU4(std::uint32_t(content.size()));
    out.append(content.data(), content.size());
}
void form(ByteBuffer& out, const char* type, const ByteBuffer& content) {
    ByteBuffer typed;
    typed.appendId4(type);
    typed.append(content.data(), content.size());
    item(out, "FORM", typed);
}
ByteBuffer text(const std::string& value) {
    ByteBuffer b;
    b.appendS0(value.c_str());
    return b;
}

ByteBuffer node(const char* kind, const char* name, const ByteBuffer& data) {
    ByteBuffer tag, out;
    item(tag, "NRNM", text(kind));
    item(tag, "NNME", text(name));
    form(tag, "NDTA", data);
    item(out, "NSRV", text(kind));
    form(out, "NTAG", tag);
    return out;
}

// A surface of `name` whose material node's colour input is an image node showing `image`
// through the UV map `uvMap`.
ByteBuffer surface(const std::string& name, const std::string& image, const std::string& uvMap) {
    ByteBuffer value, values, entry, entries, meta, attributes, clip, still, stil, imageData, nodes,
        connections;
    values.appendU4(3);
    for (int c = 0; c < 3; ++c) values.appendU4(0x3FE00000u), values.appendU4(0);  // 0.5 as an F8
    item(value, "    ", text("vparam3"));
    ByteBuffer numbers;
    item(numbers, "    ", values);
    form(value, "VALU", numbers);
    item(entry, "NAME", text("Color"));
    form(entry, "VALU", value);
    form(entries, "ENTR", entry);
    form(meta, "ADAT", entries);
    form(attributes, "META", meta);
    ByteBuffer materialData;
    form(materialData, "ATTR", attributes);
    item(still, "    ", text(image));
    form(stil, "STIL", still);
    form(clip, "CLIP", stil);
    ByteBuffer embedded, projection;
    form(embedded, "CLIP", stil);
    form(imageData, "IIMG", embedded);
    projection.appendU4(5);
    item(imageData, "IMAP", projection);
    item(imageData, "IUVI", text(uvMap));
    const ByteBuffer surfaceNode = node("Surface", "Surface", ByteBuffer());
    const ByteBuffer materialNode = node("Principled BSDF", "Principled BSDF (1)", materialData);
    const ByteBuffer imageNode = node("Image", "Image (1)", imageData);
    for (const ByteBuffer* n : {&surfaceNode, &materialNode, &imageNode})
        nodes.append(n->data(), n->size());
    const char* links[2][4] = {{"Surface", "Material", "Principled BSDF (1)", "Material"},
                               {"Principled BSDF (1)", "Color", "Image (1)", "Color"}};
    for (const auto& link : links) {
        item(connections, "INME", text(link[0]));
        item(connections, "IINM", text(link[1]));
        item(connections, "IINN", text(link[2]));
        item(connections, "IONM", text(link[3]));
    }
    ByteBuffer graph, out, names;
    form(graph, "NNDS", nodes);
    form(graph, "NCON", connections);
    names.appendS0(name.c_str());
    names.appendS0("");
    item(out, "    ", names);
    form(out, "NODS", graph);
    return out;
}

}  // namespace

bool writeLwo3Copy(const std::string& lwo2Path, const std::string& lwo3Path) {
    ObjectBytes bytes;
    std::vector<ObjectChunk> chunks;
    if (!loadObjectFile(lwo2Path.c_str(), bytes) ||
        !listObjectChunks(bytes.data(), bytes.size(), id4Code("LWO2"), chunks))
        return false;
    // The surface names its image and UV map in the LWO2 file; the grid has one of each.
    std::string surfaceName, image, uvMap;
    for (const ObjectChunk& chunk : chunks) {
        ByteReader in = chunk.content();
        if (chunk.id == id4Code("SURF")) readS0(in, surfaceName);
        std::uint32_t type = 0;
        if (chunk.id == id4Code("VMAP") && readId4Code(in, type) == 4 && type == id4Code("TXUV") &&
            in.take(2))
            readS0(in, uvMap);
        if (chunk.id == id4Code("CLIP") && in.remaining() > 10) {
            in.take(10);
            readS0(in, image);
        }
    }
    ByteBuffer body;
    body.appendId4("LWO3");
    for (const ObjectChunk& chunk : chunks) {
        if (chunk.id == id4Code("SURF")) {
            form(body, "SURF", surface(surfaceName, image, uvMap));
        } else if (chunk.id != id4Code("CLIP")) {
            body.appendU4(chunk.id);
            body.appendU4(chunk.length);
            body.append(chunk.data, chunk.length);
        }
    }
    std::FILE* out = std::fopen(lwo3Path.c_str(), "wb");
    if (!out) return false;
    ByteBuffer header;
    header.appendId4("FORM");
    header.appendU4(std::uint32_t(body.size()));
    const bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
                         std::fwrite(body.data(), 1, body.size(), out) == body.size();
    return std::fclose(out) == 0 && written;
}
