// LWO3 objects: the geometry chunks read as in LWO2; surfaces and clips as nested forms, the
// surface's shading from its node graph; damaged nesting refused with the place it was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lightwave/object_reader.h"
#include "object_bytes.h"
#include "platform/last_error.h"
#include "scene_checks.h"

namespace {

const LightWaveReadOptions Lwo3On{true};

bool read(const Bytes& bytes, Scene& scene) {
    return readLightWaveObjectMemory(bytes.data(), bytes.size(), scene, Lwo3On);
}

// A cube whose first three faces carry tag 0 ("Skin") and the others tag 1 ("Wood"), with a point
// map "uv" and one corner of face 0 given its own coordinate.
std::vector<Chunk> cubeGeometry() {
    Content ptag, vmap, vmad;
    ptag.id4("SURF");
    for (int p = 0; p < 6; ++p) ptag.vx(p).u2(p < 3 ? 0 : 1);
    vmap.id4("TXUV").u2(2).s0("uv");
    for (int i = 0; i < 8; ++i) vmap.vx(i).f4(float(i) / 8).f4(float(i % 3) / 3);
    vmad.id4("TXUV").u2(2).s0("uv").vx(1).vx(0).f4(0.75f).f4(0.5f);
    return {chunk("TAGS", Content().s0("Skin").s0("Wood")),
            chunk("LAYR", Content().u2(0).u2(0).vec(0.5f, 0, 0).s0("Box")),
            chunk("PNTS", cubePoints()),
            chunk("BBOX", Content().vec(0, 0, 1).vec(1, 1, 2)),
            chunk("POLS", cubeFaces()),
            chunk("PTAG", ptag),
            chunk("VMAP", vmap),
            chunk("VMAD", vmad)};
}

// One node of a surface's graph: its server name and its "NTAG" form with kind, name and data.
Content node(const char* kind, const char* name, const Content& data) {
    return Content()
        .item("NSRV", Content().s0(kind))
        .form("NTAG", Content()
                          .item("NRNM", Content().s0(kind))
                          .item("NNME", Content().s0(name))
                          .form("NDTA", data));
}

// Attributes ("ATTR" for a material node, "SATR" for the surface's own) holding a colour entry,
// with the image blocks `texture` (a "TXTR" form) when given, and an entry no reader knows.
Content attributes(const char* type, double r, double g, double b,
                   const Content& texture = Content()) {
    Content value;
    value.item("    ", Content().s0("vparam3"))
        .form("VALU", Content().item("    ", Content().u4(3).f8(r).f8(g).f8(b)))
        .raw(texture.bytes());
    Content entries;
    entries
        .form("ENTR", Content()
                          .item("NAME", Content().s0("Roughness"))
                          .form("VALU", Content().item("    ", Content().u4(9))))
        .form("ENTR", Content()
                          .item("NAME", Content().s0("Color"))
                          .item("FLAG", Content().u4(0))
                          .form("VALU", value));
    return Content().form(
        type,
        Content().form("META", Content().item("VERS", Content().u4(1)).form("ADAT", entries)));
}

// An image node's data: the image as an embedded clip, projection, axis, UV map name (stored with
// the extra zeros LightWave writes behind it), position and scale.
Content imageData(const char* file, int projection, int axis, const char* uvMap) {
    std::string name = uvMap;
    Bytes padded(name.begin(), name.end());
    padded.resize(padded.size() + 4, 0);
    const auto vector = [](float x, float y, float z) {
        return Content().form(
            "VPRM", Content()
                        .item("    ", Content().u4(3).u4(0))
                        .form("VPVL", Content().item("    ", Content().vec(x, y, z).vx(0))));
    };
    return Content()
        .form("IBGC", Content().item("XXXX", Content().u4(7)))
        .form("IIMG",
              Content().form("CLIP", Content()
                                         .form("STIL", Content().item("    ", Content().s0(file)))
                                         .item("FLAG", Content().u4(0x80))))
        .item("IMAP", Content().u4(std::uint32_t(projection)))
        .item("IAXS", Content().u4(std::uint32_t(axis)))
        .form("IPOS", vector(1, 2, 3))
        .form("ISCL", vector(4, 5, 6))
        .item("IUVI", Content().raw(padded));
}

// An image block of a colour attribute, as LWO2's "BLOK" with nested forms.
Content imageBlock(int projection, int axis, int clip, const char* uvMap, bool enabled = true) {
    const auto values = [](float x, float y, float z) {
        return Content().item("    ", Content().vec(x, y, z).vx(0));
    };
    Content header;
    header.item("    ", Content().u2(0x8000))
        .item("CHAN", Content().id4("txtr"))
        .item("ENAB", Content().u2(enabled ? 1 : 0));
    return Content().form(
        "BLOK",
        Content()
            .form("IMAP", header)
            .form("TMAP", Content().form("CNTR", values(1, 2, 3)).form("SIZE", values(4, 5, 6)))
            .item("PROJ", Content().u2(projection))
            .item("AXIS", Content().u2(axis))
            .item("IMAG", Content().vx(clip))
            .item("VMAP", Content().s0(uvMap)));
}

Content connection(const char* node, const char* input, const char* source, const char* output) {
    return Content()
        .item("INME", Content().s0(node))
        .item("IINM", Content().s0(input))
        .item("IINN", Content().s0(source))
        .item("IONM", Content().s0(output));
}

// A top-level "FORM" "SURF" chunk: name, smoothing, an unknown item and the node graph.
Chunk surface(const char* name, const Content& nodes, const Content& connections,
              float smoothing = 0.5f) {
    Content graph;
    graph.form("NROT", Content().item("NZOM", Content().f4(1)))
        .item("NVER", Content().u4(1))
        .form("NNDS", nodes)
        .form("NCON", connections);
    Content form;
    form.id4("SURF")
        .item("    ", Content().s0(name).s0(""))
        .item("SMAN", Content().f4(smoothing))
        .item("VERS", Content().u4(0x70D))
        .form("NODS", graph)
        .form("SSHA", Content().item("SSHN", Content().s0("Photoreal Integrator")));
    return chunk("FORM", form);
}

Chunk clip(int number, const char* file) {
    return chunk("FORM", Content()
                             .id4("CLIP")
                             .item("    ", Content().u4(std::uint32_t(number)))
                             .form("STIL", Content().item("    ", Content().s0(file)))
                             .item("FLAG", Content().u4(0)));
}

Bytes lwo3(std::vector<Chunk> extra) {
    std::vector<Chunk> chunks = cubeGeometry();
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    return objectFile("LWO3", chunks);
}

std::size_t offsetOf(const Bytes& bytes, const std::string& marker) {
    return std::size_t(std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) -
                       bytes.begin());
}

TEST(Lwo3Reader, GeometryChunksReadAsInAnLwo2File) {
    Scene two, three;
    ASSERT_TRUE(readLightWaveObjectMemory(objectFile("LWO2", cubeGeometry()).data(),
                                          objectFile("LWO2", cubeGeometry()).size(), two));
    ASSERT_TRUE(read(objectFile("LWO3", cubeGeometry()), three));
    expectConsistent(three, "LWO3 cube");
    ASSERT_EQ(three.objectCount, 1);
    ASSERT_EQ(three.materialCount, two.materialCount);
    const SceneObject &a = two.objects[0], &b = three.objects[0];
    EXPECT_STREQ(b.name, "Box");
    ASSERT_EQ(b.pointCount, a.pointCount);
    ASSERT_EQ(b.polygonCount, 6);
    ASSERT_EQ(b.uvCount, a.uvCount);
    for (int i = 0; i < a.pointCount; ++i)
        EXPECT_EQ(b.points[i].position.z, a.points[i].position.z);
    for (int p = 0; p < a.polygonCount; ++p) {
        EXPECT_EQ(b.polygons[p].material, a.polygons[p].material);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(b.polygons[p].cornerPoints[k], a.polygons[p].cornerPoints[k]);
            EXPECT_EQ(b.polygons[p].cornerUvs[k], a.polygons[p].cornerUvs[k]);
        }
    }
    for (int u = 0; u < a.uvCount; ++u) EXPECT_EQ(b.uvs[u].u, a.uvs[u].u);
}

TEST(Lwo3Reader, WithoutTheSettingTheFileIsRefusedAndNamesIt) {
    const Bytes bytes = lwo3({});
    Scene scene;
    EXPECT_FALSE(readLightWaveObjectMemory(bytes.data(), bytes.size(), scene));
    EXPECT_NE(std::string(lastFailure()).find("ReadLWO3=1"), std::string::npos) << lastFailure();
}

// The material node feeding the surface gives the colour; an image node on its colour input gives
// the image, its UV map (without the zeros behind the name) and projection. Unknown nodes, items
// and entries are passed over; the surface's own attributes lose to the connected material.
TEST(Lwo3Reader, ColourAndImageComeFromTheMaterialNodeAndTheImageOnItsColourInput) {
    Content nodes;
    nodes.raw(node("Surface", "Surface", Content()).bytes())
        .raw(node("Standard", "Standard (1)", attributes("SATR", 0.9, 0.9, 0.9)).bytes())
        .raw(node("Noise", "Noise (1)", Content().item("NOIS", Content().u4(1))).bytes())
        .raw(node("Principled BSDF", "Principled BSDF (1)", attributes("ATTR", 0.25, 0.5, 0.75))
                 .bytes())
        .raw(node("Image", "Image (1)", imageData("Images/grid.png", 5, 2, "uv")).bytes());
    Content connections;
    connections.raw(connection("Surface", "Material", "Principled BSDF (1)", "Material").bytes())
        .raw(connection("Principled BSDF (1)", "Color", "Image (1)", "Color").bytes())
        .raw(connection("Principled BSDF (1)", "Bump", "Noise (1)", "Bump").bytes());
    Scene scene;
    ASSERT_TRUE(read(lwo3({surface("Skin", nodes, connections, 1.25f)}), scene)) << lastFailure();
    const Material& m = scene.materials[0];
    EXPECT_FLOAT_EQ(m.color.r, 0.25f);
    EXPECT_FLOAT_EQ(m.color.g, 0.5f);
    EXPECT_FLOAT_EQ(m.color.b, 0.75f);
    EXPECT_FLOAT_EQ(m.smoothingAngle, 1.25f);
    EXPECT_EQ(m.projection, 0);
    EXPECT_EQ(m.projectionAxis, 4);
    ASSERT_NE(m.uvMapName, nullptr);
    EXPECT_STREQ(m.uvMapName, "uv");
    ASSERT_EQ(m.textureSlots[0], 0);
    EXPECT_STREQ(scene.textures[0].name, "Images/grid.png");
    // The surface names the map the object has: the map reaches its polygons.
    EXPECT_GE(scene.objects[0].polygons[0].cornerUvs[0], 0);
    EXPECT_EQ(scene.materials[1].textureSlots[0], -1);  // "Wood" has no surface
}

// Without a connection to the surface node, the surface's own attributes ("SATR") describe it: its
// colour and the image blocks of its colour entry, whose clip number a "CLIP" form resolves. The
// last enabled image block wins; a switched-off one gives nothing.
TEST(Lwo3Reader, TheSurfacesOwnAttributesGiveColourAndAProjectedImageThroughItsClip) {
    Content texture;
    texture.form("TXTR", Content()
                             .raw(imageBlock(5, 2, 7, "uv").bytes())
                             .raw(imageBlock(1, 1, 3, "uv").bytes())
                             .raw(imageBlock(2, 0, 9, "uv", false).bytes()));
    Content nodes;
    nodes.raw(node("Surface", "Surface", Content()).bytes())
        .raw(node("Standard", "Standard (1)", attributes("SATR", 0.125, 0.25, 0.5, texture))
                 .bytes());
    Scene scene;
    ASSERT_TRUE(read(
        lwo3({surface("Wood", nodes, Content()), clip(7, "seven.png"), clip(3, "Images/wood.png")}),
        scene))
        << lastFailure();
    const Material& m = scene.materials[1];
    EXPECT_FLOAT_EQ(m.color.g, 0.25f);
    EXPECT_EQ(m.projection, 2);  // cylindrical
    EXPECT_EQ(m.projectionAxis, 2);
    EXPECT_FLOAT_EQ(m.projectionCenter.z, -3.0f);
    EXPECT_FLOAT_EQ(m.projectionSize.z, 6.0f);
    ASSERT_EQ(scene.textureCount, 1);
    EXPECT_EQ(m.textureSlots[0], 0);
    EXPECT_STREQ(scene.textures[0].name, "Images/wood.png");
    // Projected: every corner of the surface's polygons has a coordinate of its own.
    const SceneObject& o = scene.objects[0];
    for (int p = 0; p < o.polygonCount; ++p) {
        if (o.polygons[p].material != 1) continue;
        for (int k = 0; k < o.polygons[p].cornerCount; ++k)
            EXPECT_GE(o.polygons[p].cornerUvs[k], 0);
    }
}

// Connections that name missing nodes, that loop, or that bring no image to the colour input
// leave the image out; the colour still comes from the material node when it exists.
TEST(Lwo3Reader, BrokenGraphsGiveNoImageAndNoFailure) {
    struct Case {
        const char* what;
        Content connections;
        float red;  // -1: the material's default colour stays
    };
    Content nodes;
    nodes.raw(node("Surface", "Surface", Content()).bytes())
        .raw(node("Principled BSDF", "Mat", attributes("ATTR", 0.5, 0.5, 0.5)).bytes())
        .raw(node("Image", "Img", imageData("a.png", 5, 2, "uv")).bytes());
    const Case cases[] = {
        {"material node missing", connection("Surface", "Material", "Ghost", "Material"), -1},
        {"colour from a missing node",
         Content()
             .raw(connection("Surface", "Material", "Mat", "Material").bytes())
             .raw(connection("Mat", "Color", "Ghost", "Color").bytes()),
         0.5f},
        {"colour from itself",
         Content()
             .raw(connection("Surface", "Material", "Mat", "Material").bytes())
             .raw(connection("Mat", "Color", "Mat", "Material").bytes()),
         0.5f},
        {"a loop through the surface",
         Content()
             .raw(connection("Surface", "Material", "Mat", "Material").bytes())
             .raw(connection("Mat", "Color", "Surface", "Material").bytes())
             .raw(connection("Img", "Color", "Mat", "Material").bytes()),
         0.5f},
        {"the image on another input",
         Content()
             .raw(connection("Surface", "Material", "Mat", "Material").bytes())
             .raw(connection("Mat", "Normal", "Img", "Color").bytes()),
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        ASSERT_TRUE(read(lwo3({surface("Skin", nodes, c.connections)}), scene)) << lastFailure();
        EXPECT_EQ(scene.textureCount, 0);
        EXPECT_EQ(scene.materials[0].textureSlots[0], -1);
        EXPECT_EQ(scene.materials[0].projection, -1);
        EXPECT_FLOAT_EQ(scene.materials[0].color.r, c.red < 0 ? Material().color.r : c.red);
    }
}

// A nested length that runs past its form, or a form too short for its type, refuses the file
// with the item and its byte offset, wherever in the surface or clip it sits.
TEST(Lwo3Reader, NestedItemsThatRunPastTheirFormAreRefusedWithTheirOffset) {
    struct Case {
        const char* what;
        Chunk chunk;
        std::string marker;  // the bytes the damaged item starts with
        std::string reason;
    };
    Content longNode;
    longNode.item("NSRV", Content().s0("Mark"), 4000);
    Content longEntry = Content().form(
        "SATR",
        Content().form("META",
                       Content().form("ADAT", Content().item("NAME", Content().s0("Color"), 99))));
    Content shortForm;
    shortForm.item("FORM", Content().raw({'Q', 'Q'}));
    Content emptyMaterial = node("Surface", "Surface", Content());
    const Case cases[] = {
        {"node list", surface("Skin", longNode, Content()), "NSRV",
         "' chunk at byte %d runs past its 'NNDS' form (4000 bytes stated"},
        {"attributes of the material node",
         surface("Skin",
                 Content().raw(emptyMaterial.bytes()).raw(node("Standard", "S", longEntry).bytes()),
                 Content()),
         "NAME", "' chunk at byte %d runs past its 'ADAT' form (99 bytes stated"},
        {"connections",
         surface("Skin", Content(), Content().item("INME", Content().s0("Mark"), 70000)), "INME",
         "' chunk at byte %d runs past its 'NCON' form (70000 bytes stated"},
        {"clip",
         chunk("FORM", Content().id4("CLIP").item("    ", Content().u4(1)).raw(shortForm.bytes())),
         std::string("FORM\0\0\0\2QQ", 10),
         "the form at byte %d is too short to hold its type (2 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = lwo3({c.chunk});
        Scene scene;
        EXPECT_FALSE(read(bytes, scene));
        std::string expected = c.reason;
        expected.replace(expected.find("%d"), 2, std::to_string(offsetOf(bytes, c.marker)));
        EXPECT_NE(std::string(lastFailure()).find(expected), std::string::npos) << lastFailure();
    }
}

}  // namespace
