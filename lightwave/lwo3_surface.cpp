#include "lightwave/lwo3_surface.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "lightwave/lwo2_reading.h"
#include "lightwave/lwo2_surface.h"
#include "lightwave/nested_chunks.h"

namespace {

constexpr std::uint32_t id(const char* text) { return id4Code(text); }

// An unnamed value item's content inside a form (the first one), or an empty reader.
bool unnamedValue(ByteReader form, NestedDamage& damage, ByteReader& value) {
    bool found = false;
    const bool intact = walkNested(form, FormItem, damage, [&](NestedItem& item) {
        if (item.id == UnnamedItem && !found) {
            value = item.content;
            found = true;
        }
        return true;
    });
    return intact && found;
}

// A code stored as U4 (node data) or U2 (texture blocks), by the item's size.
bool readCode(ByteReader content, unsigned& code) {
    if (content.remaining() >= 4) {
        std::uint32_t value;
        readU4(content, &value, 1);
        code = value;
        return true;
    }
    std::uint16_t value;
    if (readU2(content, &value, 1) != 2) return false;
    code = value;
    return true;
}

bool readF8(ByteReader& in, double& value) {
    std::uint32_t halves[2];
    if (readU4(in, halves, 2) != 8) return false;
    const std::uint64_t bits = (std::uint64_t(halves[0]) << 32) | halves[1];
    static_assert(sizeof(double) == 8, "double is not 64 bits");
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// The colour image of a surface, from an image node or from an image block of the colour
// attribute.
struct ColorImage {
    bool found = false;
    std::string file;  // the image itself (image nodes hold it)
    int clip = -1;     // or the number of the clip that holds it (image blocks)
    int projection = -1;
    int axis = 0;  // 1 X, 2 Y, 4 Z; 0 when not given
    std::string uvMap;
    bool hasCenter = false, hasSize = false;
    Vec3 center, size;
};

struct SurfaceShading {
    bool hasColor = false;
    float rgb[3] = {0, 0, 0};
    bool hasSmoothing = false;
    float smoothing = 0;
    ColorImage image;
};

struct ShadingNode {
    std::string type;                // the node's kind ("Surface", "Standard", "Image", ...)
    ByteReader data;                 // its "NDTA" form
    bool surfaceAttributes = false;  // the data hold the surface's own attributes ("SATR")
};

class SurfaceGraph {
  public:
    explicit SurfaceGraph(NestedDamage& damage) : damage_(damage) {}

    bool readNodes(ByteReader nodeList);
    bool readConnections(ByteReader connections);

    // The node that gives the surface its material: the one connected to the surface node's
    // material input, else the node holding the surface's own attributes. Null when there is none.
    const ShadingNode* materialNode(std::string& name) const;
    // The node connected to `input` of node `name`, or null (also when it names a missing node).
    const ShadingNode* sourceOf(const std::string& name, const std::string& input) const;

  private:
    const ShadingNode* find(const std::string& name) const {
        const auto found = nodes_.find(name);
        return found == nodes_.end() ? nullptr : &found->second;
    }

    NestedDamage& damage_;
    std::unordered_map<std::string, ShadingNode>
        nodes_;  // by node name; the first of a name counts
    std::string surfaceNode_, attributesNode_;
    std::unordered_map<std::string, std::string>
        sources_;  // node name '\n' input name -> source node
};

bool SurfaceGraph::readNodes(ByteReader nodeList) {
    return walkNested(nodeList, id("NNDS"), damage_, [&](NestedItem& item) {
        if (item.id != FormItem || item.formType != id("NTAG")) return true;
        std::string name;
        ShadingNode node;
        bool hasData = false;
        const bool intact = walkNested(item.content, id("NTAG"), damage_, [&](NestedItem& part) {
            if (part.id == id("NRNM"))
                readS0(part.content, node.type);
            else if (part.id == id("NNME"))
                readS0(part.content, name);
            else if (part.id == FormItem && part.formType == id("NDTA") && !hasData) {
                node.data = part.content;
                hasData = true;
            }
            return true;
        });
        if (!intact) return false;
        if (hasData) {
            const bool dataIntact =
                walkNested(node.data, id("NDTA"), damage_, [&](NestedItem& part) {
                    if (part.id == FormItem && part.formType == id("SATR"))
                        node.surfaceAttributes = true;
                    return true;
                });
            if (!dataIntact) return false;
        }
        if (node.type == "Surface" && surfaceNode_.empty()) surfaceNode_ = name;
        if (node.surfaceAttributes && attributesNode_.empty()) attributesNode_ = name;
        nodes_.emplace(name, node);
        return true;
    });
}

bool SurfaceGraph::readConnections(ByteReader connections) {
    // Each connection is a run "INME" (node), "IINM" (its input), "IINN" (the source node),
    // "IONM" (the source's output); a run is complete at its output name.
    std::string node, input, source;
    return walkNested(connections, id("NCON"), damage_, [&](NestedItem& item) {
        if (item.id == id("INME")) {
            readS0(item.content, node);
            input.clear();
            source.clear();
        } else if (item.id == id("IINM")) {
            readS0(item.content, input);
        } else if (item.id == id("IINN")) {
            readS0(item.content, source);
        } else if (item.id == id("IONM")) {
            sources_.emplace(node + '\n' + input, source);
        }
        return true;
    });
}

const ShadingNode* SurfaceGraph::materialNode(std::string& name) const {
    if (!surfaceNode_.empty()) {
        const auto connected = sources_.find(surfaceNode_ + "\nMaterial");
        if (connected != sources_.end()) {
            name = connected->second;
            return find(name);
        }
    }
    name = attributesNode_;
    return attributesNode_.empty() ? nullptr : find(attributesNode_);
}

const ShadingNode* SurfaceGraph::sourceOf(const std::string& name, const std::string& input) const {
    const auto connected = sources_.find(name + '\n' + input);
    return connected == sources_.end() ? nullptr : find(connected->second);
}

// A vector parameter of image node data ("IPOS", "ISCL"): form "VPRM" holding form "VPVL" whose
// unnamed value starts with three F4.
bool readNodeVector(ByteReader form, NestedDamage& damage, Vec3& value, bool& found) {
    return walkNested(form, id("VPRM"), damage, [&](NestedItem& parameter) {
        if (parameter.id != FormItem || parameter.formType != id("VPRM")) return true;
        return walkNested(parameter.content, id("VPRM"), damage, [&](NestedItem& values) {
            if (values.id != FormItem || values.formType != id("VPVL")) return true;
            ByteReader numbers;
            if (!unnamedValue(values.content, damage, numbers)) return !damage.found();
            float v[3];
            if (readVec12(numbers, v, 1) == 12) {
                value.set(v[0], v[1], v[2]);
                found = true;
            }
            return true;
        });
    });
}

// The still image of a clip form (top-level "CLIP" or an image node's "IIMG"): its number, when it
// carries one, and the file name of its "STIL" form.
bool readClipForm(ByteReader clip, NestedDamage& damage, int& number, std::string& file) {
    return walkNested(clip, id("CLIP"), damage, [&](NestedItem& item) {
        if (item.id == UnnamedItem) {
            std::uint32_t value;
            if (readU4(item.content, &value, 1) == 4 && value <= 0x7FFFFFFFu) number = int(value);
        } else if (item.id == FormItem && item.formType == id("STIL") && file.empty()) {
            ByteReader name;
            if (unnamedValue(item.content, damage, name)) readS0(name, file);
            return !damage.found();
        }
        return true;
    });
}

bool readImageNode(const ShadingNode& node, NestedDamage& damage, ColorImage& image) {
    image = ColorImage();
    image.found = true;
    return walkNested(node.data, id("NDTA"), damage, [&](NestedItem& item) {
        unsigned code;
        if (item.id == FormItem && item.formType == id("IIMG")) {
            return walkNested(item.content, id("IIMG"), damage, [&](NestedItem& clip) {
                if (clip.id != FormItem || clip.formType != id("CLIP")) return true;
                return readClipForm(clip.content, damage, image.clip, image.file);
            });
        }
        if (item.id == FormItem && item.formType == id("IPOS"))
            return readNodeVector(item.content, damage, image.center, image.hasCenter);
        if (item.id == FormItem && item.formType == id("ISCL"))
            return readNodeVector(item.content, damage, image.size, image.hasSize);
        if (item.id == id("IMAP") && readCode(item.content, code))
            image.projection = projectionFromFile(code);
        if (item.id == id("IAXS") && readCode(item.content, code) && code <= 2)
            image.axis = 1 << code;
        // The name is an S0; the zeros some writers add behind it are not part of it.
        if (item.id == id("IUVI")) readS0(item.content, image.uvMap);
        return true;
    });
}

// An image block ("BLOK") of the colour attribute, laid out as LWO2's with nested forms. A block
// switched off ("ENAB" 0 in its header) or without an image gives nothing; otherwise it replaces
// what an earlier block gave, so the last one in the file wins.
bool readImageBlock(ByteReader block, NestedDamage& damage, ColorImage& image) {
    ColorImage read;
    bool enabled = true, imageBlock = false;
    const bool intact = walkNested(block, id("BLOK"), damage, [&](NestedItem& item) {
        std::uint16_t value;
        if (item.id == FormItem && (item.formType == id("IMAP") || item.formType == id("PROC") ||
                                    item.formType == id("GRAD") || item.formType == id("SHDR"))) {
            imageBlock = item.formType == id("IMAP");
            return walkNested(item.content, item.formType, damage, [&](NestedItem& header) {
                if (header.id == id("ENAB") && readU2(header.content, &value, 1) == 2 && value == 0)
                    enabled = false;
                return true;
            });
        }
        if (item.id == FormItem && item.formType == id("TMAP")) {
            return walkNested(item.content, id("TMAP"), damage, [&](NestedItem& mapping) {
                if (mapping.id != FormItem) return true;
                const bool center = mapping.formType == id("CNTR"),
                           size = mapping.formType == id("SIZE");
                if (!center && !size) return true;
                ByteReader numbers;
                float v[3];
                if (!unnamedValue(mapping.content, damage, numbers)) return !damage.found();
                if (readVec12(numbers, v, 1) != 12) return true;
                (center ? read.center : read.size).set(v[0], v[1], v[2]);
                (center ? read.hasCenter : read.hasSize) = true;
                return true;
            });
        }
        int clip;
        if (item.id == id("PROJ") && readU2(item.content, &value, 1) == 2)
            read.projection = projectionFromFile(value);
        if (item.id == id("AXIS") && readU2(item.content, &value, 1) == 2 && value <= 2)
            read.axis = 1 << value;
        if (item.id == id("IMAG") && readVX(item.content, &clip) != 0) read.clip = clip;
        if (item.id == id("VMAP")) readS0(item.content, read.uvMap);
        return true;
    });
    if (intact && enabled && imageBlock && read.clip >= 0) {
        image = read;
        image.found = true;
    }
    return intact;
}

// The "Color" entry of a node's attributes ("ATTR" or "SATR" > "META" > "ADAT" > "ENTR"): its
// value (three F8 in a "VALU" form) and the image blocks of its "TXTR" form.
bool readColorAttribute(const ShadingNode& node, NestedDamage& damage, SurfaceShading& shading) {
    const auto colorValue = [&](ByteReader value) {
        return walkNested(value, id("VALU"), damage, [&](NestedItem& item) {
            if (item.id == FormItem && item.formType == id("VALU")) {
                ByteReader numbers;
                if (!unnamedValue(item.content, damage, numbers)) return !damage.found();
                std::uint32_t count;
                double rgb[3];
                if (readU4(numbers, &count, 1) == 4 && count >= 3 && readF8(numbers, rgb[0]) &&
                    readF8(numbers, rgb[1]) && readF8(numbers, rgb[2])) {
                    for (int c = 0; c < 3; ++c) shading.rgb[c] = float(rgb[c]);
                    shading.hasColor = true;
                }
            } else if (item.id == FormItem && item.formType == id("TXTR")) {
                return walkNested(item.content, id("TXTR"), damage, [&](NestedItem& block) {
                    if (block.id != FormItem || block.formType != id("BLOK")) return true;
                    return readImageBlock(block.content, damage, shading.image);
                });
            }
            return true;
        });
    };
    const auto entry = [&](NestedItem& item) {
        if (item.id != FormItem || item.formType != id("ENTR")) return true;
        std::string name;
        ByteReader value;
        bool hasValue = false;
        const bool intact = walkNested(item.content, id("ENTR"), damage, [&](NestedItem& part) {
            if (part.id == id("NAME")) readS0(part.content, name);
            if (part.id == FormItem && part.formType == id("VALU") && !hasValue) {
                value = part.content;
                hasValue = true;
            }
            return true;
        });
        if (!intact) return false;
        return name != "Color" || !hasValue || colorValue(value);
    };
    // Each level is walked once, whatever it holds: the work stays linear in the node's size.
    return walkNested(node.data, id("NDTA"), damage, [&](NestedItem& attributes) {
        if (attributes.id != FormItem ||
            (attributes.formType != id("ATTR") && attributes.formType != id("SATR")))
            return true;
        return walkNested(attributes.content, attributes.formType, damage, [&](NestedItem& meta) {
            if (meta.id != FormItem || meta.formType != id("META")) return true;
            return walkNested(meta.content, id("META"), damage, [&](NestedItem& list) {
                if (list.id != FormItem || list.formType != id("ADAT")) return true;
                return walkNested(list.content, id("ADAT"), damage, entry);
            });
        });
    });
}

// The shading of one surface from its node graph ("NODS").
bool readShading(ByteReader graphForm, NestedDamage& damage, SurfaceShading& shading) {
    SurfaceGraph graph(damage);
    const bool intact = walkNested(graphForm, id("NODS"), damage, [&](NestedItem& item) {
        if (item.id == FormItem && item.formType == id("NNDS"))
            return graph.readNodes(item.content);
        if (item.id == FormItem && item.formType == id("NCON"))
            return graph.readConnections(item.content);
        return true;
    });
    if (!intact) return false;
    std::string materialName;
    const ShadingNode* material = graph.materialNode(materialName);
    if (!material)
        return true;  // no material node (or one that names a missing node): nothing to take
    if (!readColorAttribute(*material, damage, shading)) return false;
    // An image node on the colour input takes the place of the attribute's own image blocks.
    const ShadingNode* source = graph.sourceOf(materialName, "Color");
    if (source && source->type == "Image") return readImageNode(*source, damage, shading.image);
    return true;
}

void applyShading(Lwo2Reading& reading, Material& material, const SurfaceShading& shading) {
    if (shading.hasColor) material.color.setRgb(shading.rgb[0], shading.rgb[1], shading.rgb[2]);
    if (shading.hasSmoothing) material.smoothingAngle = shading.smoothing;
    const ColorImage& image = shading.image;
    if (!image.found) return;
    material.projection = image.projection;
    if (image.axis != 0) material.projectionAxis = image.axis;
    // Positions are stored with z turned around, as the points are; sizes as they are.
    if (image.hasCenter)
        material.projectionCenter.set(image.center.x, image.center.y, -image.center.z);
    if (image.hasSize) material.projectionSize = image.size;
    if (image.projection == 0 && !image.uvMap.empty()) material.setUvMapName(image.uvMap.c_str());
    if (!image.file.empty())
        material.textureSlots[0] = reading.names.findOrAddTexture(image.file);
    else if (image.clip >= 0)
        material.remap = image.clip;  // the clip pass gives the file
}

}  // namespace

std::string nestedIdText(std::uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((code >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

long long readLwo3Surface(Lwo2Reading& reading, ByteReader& in, std::uint32_t length) {
    std::uint32_t type;
    if (readId4Code(in, type) != 4) return ChunkRanShort;
    if (type != id("SURF")) return length;  // other forms (none known at the top) are skipped
    NestedDamage& damage = reading.nestedDamage;
    std::string name, source;
    bool named = false;
    SurfaceShading shading;
    const bool intact = walkNested(in, id("SURF"), damage, [&](NestedItem& item) {
        if (item.id == UnnamedItem && !named) {
            named = true;
            readS0(item.content, name);
            readS0(item.content, source);  // the surface it was made from: not kept
        } else if (item.id == id("SMAN")) {
            shading.hasSmoothing = readF4(item.content, &shading.smoothing, 1) == 4;
        } else if (item.id == FormItem && item.formType == id("NODS")) {
            return readShading(item.content, damage, shading);
        }
        return true;
    });
    if (!intact) return ChunkRanShort;
    Scene& scene = reading.scene;
    // Without any material (no tags before) the surface has nothing to describe: skipped.
    if (scene.materialCount == 0) return length;
    const int found = reading.names.findMaterial(name);
    // A surface no tag names describes the first material.
    Material& material = scene.materials[found < 0 ? 0 : found];
    applyShading(reading, material, shading);
    if (found >= 0)
        for (const int same : reading.names.laterMaterials(name))
            scene.materials[same].copyFrom(material);
    return length;
}

long long readLwo3Clip(Lwo2Reading& reading, ByteReader& in, std::uint32_t length) {
    std::uint32_t type;
    if (readId4Code(in, type) != 4) return ChunkRanShort;
    if (type != id("CLIP")) return length;
    int number = -1;
    std::string file;
    if (!readClipForm(in, reading.nestedDamage, number, file)) return ChunkRanShort;
    const auto users = reading.materialsByClip.find(std::uint32_t(number));
    if (number < 0 || file.empty() || users == reading.materialsByClip.end()) return length;
    // A still image that a colour image block uses becomes a texture, one per distinct file name.
    const int texture = reading.names.findOrAddTexture(file);
    for (const int m : users->second) reading.scene.materials[m].textureSlots[0] = texture;
    return length;
}
