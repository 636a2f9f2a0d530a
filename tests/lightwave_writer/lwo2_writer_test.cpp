// LWO2 object writer: chunk order and values, corner lists, fixed surface layout, failures.
#include "lightwave/lwo2_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "expected_bytes.h"
#include "written_file.h"

namespace {

// One decoded VMAP or VMAD record: the point index, the polygon index, and one float per map
// dimension.
struct MapRecord {
    int point;
    int polygon;  // -1 in a per-point map
    std::vector<float> values;
};

// Records of a "VMAP" or "VMAD" chunk.
std::vector<MapRecord> mapRecords(const FileChunk& chunk) {
    // Reads the map header (four-character map type, U2 dimension, zero-terminated name), then
    // records until the chunk ends. The polygon field is read only for a VMAD chunk, so VMAP
    // records keep -1 there.
    ByteReader in = chunk.reader();
    char type[5];
    std::uint16_t dimension = 0;
    std::string name;
    readId4(in, type);
    readU2(in, &dimension, 1);
    readS0(in, name);
    std::vector<MapRecord> records;
    // The loop also stops at the first failed read, so a damaged chunk cannot loop forever. The
    // check after the loop then reports the failure.
    while (!in.atEnd() && in.ok()) {
        // The values are presized to the dimension so that readF4 can fill them in place.
        MapRecord record{-1, -1, std::vector<float>(dimension)};
        readVX(in, &record.point);
        if (chunk.id == "VMAD") readVX(in, &record.polygon);
        // A dimension-0 map stores only indices per record, so there are no floats to read.
        if (dimension) readF4(in, record.values.data(), dimension);
        records.push_back(record);
    }
    // A record cut short leaves the reader not ok, which fails the test here instead of returning
    // a short list silently.
    EXPECT_TRUE(in.ok());
    return records;
}

// Corner point indices of one POLS polygon, in the order the file stores them.
struct Polygon {
    std::vector<int> points;
};

// Each polygon in a FACE list is a U2 corner count followed by that many VX point indices.
std::vector<Polygon> polygons(const FileChunk& pols) {
    ByteReader in = pols.reader();
    char type[5];
    readId4(in, type);
    EXPECT_STREQ(type, "FACE");
    std::vector<Polygon> result;
    while (!in.atEnd() && in.ok()) {
        std::uint16_t count = 0;
        readU2(in, &count, 1);
        // The count's top six bits are flags, and the writer must leave them clear. For example,
        // 0x0403 would fail here even though it holds 3 corners.
        EXPECT_LE(count, 1023) << "flag bits set";
        Polygon polygon;
        // The mask still drops the flag bits, so a failing count reads the right number of indices
        // and the following polygons stay aligned.
        for (int i = 0; i < (count & 0x3FF); ++i) {
            int point = -1;
            readVX(in, &point);
            polygon.points.push_back(point);
        }
        result.push_back(polygon);
    }
    EXPECT_TRUE(in.ok());
    return result;
}

// (polygon, tag) pairs of a "PTAG" chunk.
std::vector<std::pair<int, int>> tags(const FileChunk& ptag) {
    // Each entry is a VX polygon index followed by a U2 index into TAGS. The type is read but not
    // checked, so PART and SURF chunks both parse here.
    ByteReader in = ptag.reader();
    char type[5];
    readId4(in, type);
    std::vector<std::pair<int, int>> result;
    while (!in.atEnd() && in.ok()) {
        int polygon = -1;
        std::uint16_t tag = 0;
        readVX(in, &polygon);
        readU2(in, &tag, 1);
        result.push_back({polygon, tag});
    }
    return result;
}

// gtest builds a new fixture for each test, so each test writes out.lwo into its own TempDir.
class Lwo2Writer : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("out.lwo");

    // The scene is written to disk and the chunks are parsed back, so every check sees the bytes
    // exactly as stored.
    std::vector<FileChunk> write(const Scene& scene) {
        EXPECT_TRUE(writeLwo2File(path.c_str(), scene));
        return readLwo2Chunks(path);
    }
};

TEST_F(Lwo2Writer, WritesTheChunksOfEveryLayerInOrder) {
    Scene scene;
    // These are the corner UV entries: the triangle (0, 1, 2), then the quad (0, 2, 3, 4).
    buildTwoPolygonScene(scene, {0, 1, 2, 0, 2, 3, 4});
    // The second object becomes layer 1. It has colours but no texture coordinates, so its group
    // carries RGBA maps where layer 0 has TXUV maps.
    const int second = scene.addObject("Colored");
    SceneObject& object = scene.objects[second];
    for (int i = 0; i < 3; ++i) object.addPoint();
    object.addColor();
    object.addPolygon(3);
    // Each corner uses its own point and colour entry 0.
    for (int c = 0; c < 3; ++c) {
        object.polygons[0].cornerPoints[c] = c;
        object.polygons[0].cornerColors[c] = 0;
    }
    const std::vector<FileChunk> chunks = write(scene);
    // TAGS comes once at the start, then one LAYR…VMAD group per layer, then CLIP and SURF after
    // all layers. Every layer gets a PICK map whether or not it has other maps.
    const std::vector<std::string> expected = {
        "TAGS",      "LAYR",      "PNTS",      "BBOX",      "VMAP TXUV", "VMAP PICK", "POLS",
        "PTAG PART", "PTAG SURF", "VMAD TXUV", "LAYR",      "PNTS",      "BBOX",      "VMAP RGBA",
        "VMAP PICK", "POLS",      "PTAG PART", "PTAG SURF", "VMAD RGBA", "CLIP",      "SURF"};
    EXPECT_EQ(chunkSequence(chunks), expected);

    // Layer header: number, flags, pivot, name.
    ByteReader layr = findChunk(chunks, "LAYR", 1)->reader();
    // The index 1 in findChunk selects the second LAYR. The atEnd check below proves nothing
    // follows the name.
    std::uint16_t numberAndFlags[2];
    float pivot[3];
    std::string name;
    readU2(layr, numberAndFlags, 2);
    readVec12(layr, pivot, 1);
    readS0(layr, name);
    EXPECT_EQ(numberAndFlags[0], 1);
    EXPECT_EQ(numberAndFlags[1], 0);
    EXPECT_EQ(name, "Colored");
    EXPECT_TRUE(layr.atEnd());

    // Points are world space with z negated; the box spans them.
    ByteReader pnts = findChunk(chunks, "PNTS")->reader();
    // This is the first layer's PNTS: 5 points of three F4 each, so 60 bytes. Entries 12 and 13
    // are x and y of point 4.
    ASSERT_EQ(pnts.remaining(), 5u * 12);
    float points[15];
    readVec12(pnts, points, 5);
    EXPECT_EQ(points[12], -1.0f);
    EXPECT_EQ(points[13], 0.5f);
    ByteReader bbox = findChunk(chunks, "BBOX")->reader();
    float box[6];
    readVec12(bbox, box, 2);
    // The box is written as the minimum corner, then the maximum corner.
    EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>{-1, 0, 0, 1, 1, 0}));

    // Winding is reversed: the triangle (0, 1, 2) is written (2, 1, 0).
    const std::vector<Polygon> faces = polygons(*findChunk(chunks, "POLS"));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].points, (std::vector<int>{2, 1, 0}));
    // The quad (0, 2, 3, 4) comes out as (4, 3, 2, 0), the same reversal that is applied to the
    // triangle.
    EXPECT_EQ(faces[1].points, (std::vector<int>{4, 3, 2, 0}));
    // Both polygons carry tag 0 in the PART chunk and in the SURF chunk.
    EXPECT_EQ(tags(*findChunk(chunks, "PTAG PART")),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(tags(*findChunk(chunks, "PTAG SURF")),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));

    // Every point has a selection record with value 0.
    const std::vector<MapRecord> pick = mapRecords(*findChunk(chunks, "VMAP PICK"));
    ASSERT_EQ(pick.size(), 5u);
    EXPECT_EQ(pick[4].point, 4);
    EXPECT_EQ(pick[4].values, std::vector<float>{0.0f});
}

// For each case, cornerUvs gives the seven corner UV entries, and the other fields give the exact
// VMAP and VMAD records expected.
struct SlotCase {
    const char* name;
    std::vector<int> cornerUvs;  // triangle (0, 1, 2), then quad (0, 2, 3, 4)
    std::vector<MapRecord> perPoint;
    std::vector<MapRecord> perPolygon;
};

// Texture coordinates: entry e has u = e / 8 and v = 0.25, written as 1 - v.
MapRecord uv(int point, int polygon, int entry) {
    // Example: uv(3, -1, 3) is point 3 in the per-point map with the values {0.375, 0.75}.
    return {point, polygon, {0.125f * float(entry), 0.75f}};
}

TEST_F(Lwo2Writer, CornerListsChooseBetweenPointAndPolygonMaps) {
    // These cases cover four situations. Shared entries: each point uses one entry everywhere, so
    // VMAD is empty. Split: the triangle gives point 0 entry 5 and the quad gives it entry 7, so 5
    // goes to VMAP and polygon 1 gets a VMAD record with 7. Equal values: entry 6 matches entry 2
    // in value, yet the quad still gets a record, so entries are compared by index. Without
    // entries: point 0 has none at all, and point 2 takes its VMAP value from the quad.
    const std::vector<SlotCase> cases = {
        {"shared entries",
         {0, 1, 2, 0, 2, 3, 4},
         {uv(0, -1, 0), uv(1, -1, 1), uv(2, -1, 2), uv(3, -1, 3), uv(4, -1, 4)},
         {}},
        {"point 0 split by the quad",
         {5, 1, 2, 7, 2, 3, 4},
         {uv(0, -1, 5), uv(1, -1, 1), uv(2, -1, 2), uv(3, -1, 3), uv(4, -1, 4)},
         {uv(0, 1, 7)}},
        {"equal values, different index",
         {0, 1, 2, 0, 6, 3, 4},
         {uv(0, -1, 0), uv(1, -1, 1), uv(2, -1, 2), uv(3, -1, 3), uv(4, -1, 4)},
         {{2, 1, {0.25f, 0.75f}}}},
        {"points without entries",
         {-1, 1, -1, -1, 2, 3, 4},
         {uv(1, -1, 1), uv(2, -1, 2), uv(3, -1, 3), uv(4, -1, 4)},
         {}},
    };
    for (const SlotCase& c : cases) {
        Scene scene;
        buildTwoPolygonScene(scene, c.cornerUvs);
        // Entry 2 is u = 2/8 = 0.25 and v = 0.25, so entry 6 now holds the same value under a
        // different index.
        scene.objects[0].uvs[6].set(0.25f, 0.25f);  // same value as entry 2
        const std::vector<FileChunk> chunks = write(scene);
        // MapRecord has no operator==, so the lists are compared field by field.
        const auto equal = [](const std::vector<MapRecord>& a, const std::vector<MapRecord>& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].point != b[i].point || a[i].polygon != b[i].polygon ||
                    a[i].values != b[i].values)
                    return false;
            return true;
        };
        EXPECT_TRUE(equal(mapRecords(*findChunk(chunks, "VMAP TXUV")), c.perPoint)) << c.name;
        EXPECT_TRUE(equal(mapRecords(*findChunk(chunks, "VMAD TXUV")), c.perPolygon)) << c.name;
        // The selection map covers all five points regardless of how the UV corners are arranged.
        EXPECT_EQ(mapRecords(*findChunk(chunks, "VMAP PICK")).size(), 5u) << c.name;
    }
}

// Three triangles around point 0 with entries (5, 7, 5) and (5, 7, 7) at that point.
TEST_F(Lwo2Writer, LaterCornersTakeSlotsUnlessTheyRepeatTheFirst) {
    // For {5, 7, 5}, polygon 0's entry 5 fills the VMAP slot. Polygon 1's entry 7 differs from it
    // and gets a VMAD record. Polygon 2 repeats 5 and gets none. For {5, 7, 7}, polygon 2 also
    // differs from 5, so it gets a record even though it matches polygon 1.
    for (const auto& [entries, expectedPolygons] :
         std::vector<std::pair<std::vector<int>, std::vector<int>>>{{{5, 7, 5}, {1}},
                                                                    {{5, 7, 7}, {1, 2}}}) {
        Scene scene;
        const int o = scene.addObject("Fan");
        SceneObject& object = scene.objects[o];
        for (int i = 0; i < 4; ++i) object.addPoint();
        for (int i = 0; i < 8; ++i) object.addUv();
        for (int p = 0; p < 3; ++p) {
            object.addPolygon(3);
            // The three triangles are p=0 (0, 1, 2), p=1 (0, 2, 3) and p=2 (0, 3, 1). Only corner
            // 0 is given an entry, and the single VMAP record shows the other corners give none.
            const int corners[3] = {0, 1 + p, 1 + (p + 1) % 3};
            for (int c = 0; c < 3; ++c) object.polygons[p].cornerPoints[c] = corners[c];
            object.polygons[p].cornerUvs[0] = entries[std::size_t(p)];
        }
        const std::vector<FileChunk> chunks = write(scene);
        const std::vector<MapRecord> perPoint = mapRecords(*findChunk(chunks, "VMAP TXUV"));
        ASSERT_EQ(perPoint.size(), 1u);
        EXPECT_EQ(perPoint[0].point, 0);
        std::vector<int> polygonsOfPoint0;
        for (const MapRecord& record : mapRecords(*findChunk(chunks, "VMAD TXUV"))) {
            EXPECT_EQ(record.point, 0);
            polygonsOfPoint0.push_back(record.polygon);
        }
        EXPECT_EQ(polygonsOfPoint0, expectedPolygons);
    }
}

// What a surface of that name, colour and smoothing angle naming clip `imag` (0: none) holds,
// field by field: the base colour, the vertex-colour map, the smoothing angle and the one image
// block every surface carries.
std::vector<std::uint8_t> expectedSurface(const std::string& name, float r, float g, float b,
                                          float smoothing, unsigned imag) {
    using B = ExpectedBytes;
    // Each sub length counts its body only; a sub-chunk header is ID4 plus U2, 6 bytes. IMAP 42 is
    // 2 + (6+4) + (6+8) + (6+2) + (6+2).
    const B imageMapHeader = B().u2(0x80)  // the ordinal
                                 .sub("CHAN", 4, B().id4("COLR"))
                                 .sub("OPAC", 8, B().u2(0).f4(1.0f).vx(0))
                                 .sub("ENAB", 2, B().u2(1))
                                 .sub("NEGA", 2, B().u2(0));
    // TMAP 98 is 20 + 20 + 20 + 22 + 8 + 8. An empty S0 still takes two bytes: the terminating
    // zero plus the even-length pad.
    const B textureMap = B().sub("CNTR", 14, B().vec12(0, 0, 0).vx(0))
                             .sub("SIZE", 14, B().vec12(1, 1, 1).vx(0))
                             .sub("ROTA", 14, B().vec12(0, 0, 0).vx(0))
                             .sub("FALL", 16, B().u2(0).vec12(0, 0, 0).vx(0))
                             .sub("OREF", 2, B().s0(""))
                             .sub("CSYS", 2, B().u2(0));
    // BLOK 254 is the sum of its subs with their headers: 48 + 104 + 8 + 8 + 8 + 10 + 12 + 12 + 24
    // + 12 + 8. The VMAP name is 16 characters, plus the zero, plus a pad, giving 18.
    const B block = B().sub("IMAP", 42, imageMapHeader)
                        .sub("TMAP", 98, textureMap)
                        .sub("PROJ", 2, B().u2(5))  // texture-coordinate projection
                        .sub("AXIS", 2, B().u2(2))
                        .sub("IMAG", 2, B().u2(imag))
                        .sub("WRAP", 4, B().u2(1).u2(1))
                        .sub("WRPW", 6, B().f4(1.0f).vx(0))
                        .sub("WRPH", 6, B().f4(1.0f).vx(0))
                        .sub("VMAP", 18, B().s0("OBJ_UVTextureMap"))
                        .sub("AAST", 6, B().u2(1).f4(1.0f))
                        .sub("PIXB", 2, B().u2(1));
    // VCOL 24 is 4 + 2 + 4 + 14, because the 13-character map name is followed by its zero. COLR
    // holds three F4 plus a VX envelope, giving 14. The alpha value is not written.
    return B()
        .s0(name)
        .s0(name)  // the source name
        .sub("COLR", 14, B().vec12(r, g, b).vx(0))
        .sub("VCOL", 24, B().f4(0.0f).vx(0).id4("RGBA").s0("OBJ_VColorMap"))
        .sub("SMAN", 4, B().f4(smoothing))
        .sub("BLOK", 254, block)
        .bytes();
}

TEST_F(Lwo2Writer, ClipsAndSurfacesHoldExactlyTheirFixedFields) {
    Scene scene;
    buildTwoPolygonScene(scene, {0, 1, 2, 0, 2, 3, 4});  // material "Red" using texture "tex/a.png"
    scene.materials[0].smoothingAngle = 0.5f;
    scene.addTexture("odd.png");                   // 7 characters and the zero: STIL length 8
    const int plain = scene.addMaterial("Plain");  // no texture: IMAG 0
    scene.materials[plain].color.set(0.25f, 0.5f, 0.75f, 0.5f);
    scene.materials[plain].smoothingAngle = 1.5f;
    const std::vector<FileChunk> chunks = write(scene);

    ASSERT_NE(findChunk(chunks, "CLIP", 1), nullptr);
    // Clips are numbered from 1 in texture order. STIL 10 is the 9 characters of "tex/a.png" plus
    // the zero.
    EXPECT_EQ(findChunk(chunks, "CLIP", 0)->content,
              ExpectedBytes().u4(1).sub("STIL", 10, ExpectedBytes().s0("tex/a.png")).bytes());
    EXPECT_EQ(findChunk(chunks, "CLIP", 1)->content,
              ExpectedBytes().u4(2).sub("STIL", 8, ExpectedBytes().s0("odd.png")).bytes());

    ASSERT_NE(findChunk(chunks, "SURF", 1), nullptr);
    // Red uses the first texture, so its IMAG names clip 1. Plain has no texture, so IMAG is 0.
    // Plain's alpha of 0.5 appears nowhere.
    EXPECT_EQ(findChunk(chunks, "SURF", 0)->content,
              expectedSurface("Red", 1.0f, 0.0f, 0.0f, 0.5f, 1));
    EXPECT_EQ(findChunk(chunks, "SURF", 1)->content,
              expectedSurface("Plain", 0.25f, 0.5f, 0.75f, 1.5f, 0));
}

// The box runs from the first point outwards, so a mesh away from the origin does not reach it.
TEST_F(Lwo2Writer, BoundingBoxSpansThePointsOnly) {
    Scene scene;
    const int o = scene.addObject("Away");
    // The minimum and maximum take each axis from different points: x 2..5, y -1..7, z 4..6 before
    // negation.
    const float positions[3][3] = {{2, 3, 4}, {5, -1, 6}, {3, 7, 5}};
    for (const auto& p : positions) {
        const int i = scene.objects[o].addPoint();
        scene.objects[o].points[i].position.set(p[0], p[1], p[2]);
    }
    const std::vector<FileChunk> chunks = write(scene);
    // z is negated on the way to LightWave's axes: the points are written at z -4, -6 and -5.
    EXPECT_EQ(findChunk(chunks, "BBOX")->content,
              ExpectedBytes().vec12(2, -1, -6).vec12(5, 7, -4).bytes());
}

TEST_F(Lwo2Writer, TheCallersSceneIsNotChanged) {
    Scene scene;
    // With false, the scene has no material, as the materialCount check below confirms.
    buildTwoPolygonScene(scene, {0, 1, 2, 0, 2, 3, 4}, false);
    SceneObject& object = scene.objects[0];
    object.transform.worldMatrix.m[3][2] = 10.0f;  // baked into the written points only
    const int edge = object.addEdge();
    object.edges[edge].pointA = 3;
    object.edges[edge].pointB = 4;
    const std::vector<FileChunk> chunks = write(scene);
    float points[15];
    ByteReader pnts = findChunk(chunks, "PNTS")->reader();
    readVec12(pnts, points, 5);
    // Point 0 sits at z 0. The translation moves it to 10, and negation writes -10.
    EXPECT_EQ(points[2], -10.0f);
    // Each of these checks targets a conversion the writer performs only on its own data: adding a
    // default material, appending edges as polygons, reversing winding, assigning materials,
    // flipping v (entry 1 stays 0.25, not 0.75), negating z, and baking the matrix. The axis
    // setting must also stay as it was.
    EXPECT_EQ(scene.materialCount, 0);
    EXPECT_EQ(object.polygonCount, 2);
    EXPECT_EQ(object.edgeCount, 1);
    EXPECT_EQ(object.polygons[0].cornerPoints[0], 0);
    EXPECT_EQ(object.polygons[1].material, -1);
    EXPECT_EQ(object.uvs[1].v, 0.25f);
    EXPECT_EQ(object.points[4].position.z, 0.0f);
    EXPECT_EQ(object.transform.worldMatrix.m[3][2], 10.0f);
    EXPECT_EQ(scene.axisZ, 5);
}

TEST_F(Lwo2Writer, DefaultSurfaceAndFreeEdgesAsLines) {
    Scene scene;
    buildTwoPolygonScene(scene, {0, 1, 2, 0, 2, 3, 4}, false);
    SceneObject& object = scene.objects[0];
    const int edge = object.addEdge();  // used by no polygon
    object.edges[edge].pointA = 3;
    object.edges[edge].pointB = 4;
    const std::vector<FileChunk> chunks = write(scene);
    // With no materials, TAGS holds only the default name.
    ByteReader tagsChunk = findChunk(chunks, "TAGS")->reader();
    std::string name;
    readS0(tagsChunk, name);
    EXPECT_EQ(name, "NoMaterial");
    EXPECT_TRUE(tagsChunk.atEnd());
    const std::vector<Polygon> faces = polygons(*findChunk(chunks, "POLS"));
    ASSERT_EQ(faces.size(), 3u);
    // The added edge becomes a third, two-point polygon, and its order is reversed like every
    // other polygon.
    EXPECT_EQ(faces[2].points, (std::vector<int>{4, 3}));
    // The line has a part but no surface.
    EXPECT_EQ(tags(*findChunk(chunks, "PTAG PART")).size(), 3u);
    EXPECT_EQ(tags(*findChunk(chunks, "PTAG SURF")),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
    // With no textures in the scene, no CLIP chunk is written.
    EXPECT_EQ(findChunk(chunks, "CLIP"), nullptr);
}

// A polygon beyond the 10-bit corner count is written as a fan of pieces around its first corner.
TEST_F(Lwo2Writer, LargePolygonsAreSplitIntoValidPieces) {
    // The disc has 2500 corners, which is more than twice the 1023 that one POLS count can hold.
    const int n = 2500;
    Scene scene;
    const int o = scene.addObject("Disc");
    SceneObject& object = scene.objects[o];
    object.resizePoints(n);
    object.resizeUvs(n + 1);
    // Entry i has u = i. The triangle's corner uses entry n, so u = 2500.
    for (int i = 0; i <= n; ++i) {
        const int e = object.addUv();
        object.uvs[e].set(float(i), 0.0f);
    }
    for (int i = 0; i < n; ++i) object.addPoint();
    // A triangle first gives point n - 1 another entry, so each disc piece needs its own VMAD
    // record.
    object.addPolygon(3);
    const int triangle[3] = {n - 1, 1, 2};
    for (int c = 0; c < 3; ++c) object.polygons[0].cornerPoints[c] = triangle[c];
    object.polygons[0].cornerUvs[0] = n;
    object.addPolygon(n);
    for (int c = 0; c < n; ++c) {
        object.polygons[1].cornerPoints[c] = c;
        object.polygons[1].cornerUvs[c] = c;
    }

    const std::vector<FileChunk> chunks = write(scene);
    const std::vector<Polygon> faces = polygons(*findChunk(chunks, "POLS"));
    // The triangle, then the disc's pieces; the disc reversed runs n-1, n-2, ..., 0.
    ASSERT_EQ(faces.size(), 4u);
    // The pieces come out as 1023, 1023 and 458 corners. Piece 1 covers edges c = 1477..2497,
    // piece 2 covers c = 456..1476, and piece 3 covers c = 0..455. The two edges at the shared
    // first corner are not counted.
    std::vector<int> edgesSeen(std::size_t(n), 0);  // outline edge (c + 1, c) counted at c
    for (std::size_t f = 1; f < faces.size(); ++f) {
        const std::vector<int>& pts = faces[f].points;
        ASSERT_LE(pts.size(), 1023u);
        ASSERT_GE(pts.size(), 3u);
        EXPECT_EQ(pts[0], n - 1);  // every piece starts at the shared first corner
        for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
            EXPECT_EQ(pts[i + 1], pts[i] - 1);
            ++edgesSeen[std::size_t(pts[i + 1])];
        }
    }
    EXPECT_EQ(faces[1].points[1], n - 2);
    EXPECT_EQ(faces.back().points.back(), 0);
    for (int c = 0; c <= n - 3; ++c)
        EXPECT_EQ(edgesSeen[std::size_t(c)], 1) << c;  // each edge in one piece
    // Each piece gets its own surface tag, so the disc's three pieces and the triangle make four.
    EXPECT_EQ(tags(*findChunk(chunks, "PTAG SURF")).size(), 4u);

    std::vector<int> piecesWithRecord;
    // Point n-1 took entry n from the triangle, so every disc piece needs a record carrying the
    // disc's own entry n-1, which is u = 2499.
    for (const MapRecord& r : mapRecords(*findChunk(chunks, "VMAD TXUV"))) {
        EXPECT_EQ(r.point, n - 1);
        EXPECT_EQ(r.values[0], float(n - 1));
        piecesWithRecord.push_back(r.polygon);
    }
    EXPECT_EQ(piecesWithRecord, (std::vector<int>{1, 2, 3}));
}

// A file is streamed chunk by chunk, large chunks in many pieces with their lengths filled in
// afterwards: it must hold exactly the bytes encoded in memory. A strip of quads with more points
// than a short VX names, texture coordinates of their own per polygon (so the per-polygon map is
// large too), shared colours and one polygon split into pieces.
TEST_F(Lwo2Writer, AStreamedFileHoldsTheBytesEncodedInMemory) {
    Scene scene;
    const int o = scene.addObject("Strip");
    SceneObject& object = scene.objects[o];
    // 68,000 points exceed 0xFF00, so VX indices above that switch from two bytes to four.
    const int columns = 34000;  // 68,000 points
    for (int i = 0; i < 2 * columns; ++i) {
        const int p = object.addPoint();
        object.points[p].position.set(float(i % columns), float(i / columns), 0.5f);
        const int c = object.addColor();
        // Colour values repeat every three points. Each corner's colour index equals its point
        // index, so the colours stay per point.
        object.colors[c].color.set(float(i % 3), 0.5f, 1.0f, 1.0f);
    }
    for (int x = 0; x + 1 < columns; ++x) {
        const int corners[4] = {x, x + 1, columns + x + 1, columns + x};
        const int q = object.addPolygon(4);
        for (int k = 0; k < 4; ++k) {
            // Every corner gets a fresh entry (k, x), so points shared by neighbouring quads
            // disagree and fill the VMAD TXUV map.
            const int e = object.addUv();
            object.uvs[e].set(float(k), float(x));
            object.polygons[q].cornerPoints[k] = corners[k];
            object.polygons[q].cornerUvs[k] = e;
            object.polygons[q].cornerColors[k] = corners[k];
        }
    }
    // This polygon has 1500 corners over points 0..1499 of the bottom row. That is more than 1023,
    // so it is split.
    const int large = object.addPolygon(1500);
    for (int k = 0; k < 1500; ++k) object.polygons[large].cornerPoints[k] = k;
    scene.addMaterial("Grey");

    // The consuming encoder converts the scene it is given in place. The copy keeps the original
    // scene for writeLwo2File.
    Scene copy;
    copy.copyFrom(scene);
    MemorySink encoded;
    ASSERT_TRUE(encodeLwo2Consuming(copy, encoded));
    const std::vector<std::uint8_t>& expected = encoded.bytes;
    // This guards that the case stays large enough for the streamed file to be written in many
    // pieces.
    ASSERT_GT(expected.size(), 4000000u);

    ASSERT_TRUE(writeLwo2File(path.c_str(), scene));
    const std::string written = readText(path);
    // The vectors are compared inside EXPECT_TRUE so that a mismatch does not print megabytes of
    // bytes.
    EXPECT_TRUE(std::vector<std::uint8_t>(written.begin(), written.end()) == expected);
    // The object exporter's form, which converts the scene it is given in place, writes the same.
    Scene taken;
    taken.copyFrom(scene);
    const std::string takenPath = dir.file("taken.lwo");
    ASSERT_TRUE(writeLwo2FileConsuming(takenPath.c_str(), taken));
    EXPECT_TRUE(readText(takenPath) == written);
    // The scene has no texture, so no CLIP chunk is written. The RGBA maps appear as both
    // per-point and per-polygon maps.
    EXPECT_EQ(chunkSequence(readLwo2Chunks(path)),
              (std::vector<std::string>{"TAGS", "LAYR", "PNTS", "BBOX", "VMAP TXUV", "VMAP RGBA",
                                        "VMAP PICK", "POLS", "PTAG PART", "PTAG SURF", "VMAD TXUV",
                                        "VMAD RGBA", "SURF"}));
}

TEST_F(Lwo2Writer, FailuresReturnFalse) {
    Scene good;
    buildTwoPolygonScene(good, {0, 1, 2, 0, 2, 3, 4});
    // A missing directory and a null path must each make the write return false.
    EXPECT_FALSE(writeLwo2File(dir.file("missing/dir/out.lwo").c_str(), good));
    EXPECT_FALSE(writeLwo2File(nullptr, good));

    // Each entry breaks a valid scene in exactly one way. The bad values are one past the end
    // (point 5 of 5, entry 8 of 8, material 1 of 1, texture 1 of 1), an edge when there are none,
    // and 65,537 tags, which is one more than a U2 index can name.
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> broken = {
        {"corner without point", [](Scene& s) { s.objects[0].polygons[0].cornerPoints[1] = -1; }},
        {"corner point past the end",
         [](Scene& s) { s.objects[0].polygons[0].cornerPoints[1] = 5; }},
        {"texture entry past the end", [](Scene& s) { s.objects[0].polygons[1].cornerUvs[0] = 8; }},
        {"edge past the end", [](Scene& s) { s.objects[0].polygons[1].cornerEdges[0] = 0; }},
        {"edge end without point",
         [](Scene& s) {
             const int e = s.objects[0].addEdge();
             s.objects[0].edges[e].pointB = 9;
         }},
        {"material past the end", [](Scene& s) { s.objects[0].polygons[1].material = 1; }},
        {"texture past the end", [](Scene& s) { s.materials[0].textureSlots[0] = 1; }},
        {"more tags than a U2 names",
         [](Scene& s) {
             for (int i = 0; i < 65536; ++i) s.addMaterial("m");
         }},
    };
    for (const auto& [name, breakIt] : broken) {
        Scene scene;
        buildTwoPolygonScene(scene, {0, 1, 2, 0, 2, 3, 4});
        breakIt(scene);
        const std::string target = dir.file(std::string(name) + ".lwo");
        EXPECT_FALSE(writeLwo2File(target.c_str(), scene)) << name;
        // A failed write must also leave no file, not even a partial one, at the target path.
        EXPECT_FALSE(fileExists(target)) << name;
    }
}

TEST_F(Lwo2Writer, EmptyObjectsWriteEmptyChunks) {
    Scene scene;
    scene.addObject("Empty");
    const std::vector<FileChunk> chunks = write(scene);
    // An object with no UVs or colours writes no TXUV or RGBA maps, but it still gets PICK, a
    // default SURF, and every other layer chunk.
    EXPECT_EQ(chunkSequence(chunks),
              (std::vector<std::string>{"TAGS", "LAYR", "PNTS", "BBOX", "VMAP PICK", "POLS",
                                        "PTAG PART", "PTAG SURF", "SURF"}));
    EXPECT_EQ(findChunk(chunks, "PNTS")->content.size(), 0u);
    // With no points, the box is six zero floats.
    EXPECT_EQ(findChunk(chunks, "BBOX")->content, std::vector<std::uint8_t>(24, 0));
    // These 4 bytes are only the list type, FACE here and SURF for the PTAG chunk below, with no
    // entries after it.
    EXPECT_EQ(findChunk(chunks, "POLS")->content.size(), 4u);
    EXPECT_EQ(findChunk(chunks, "PTAG SURF")->content.size(), 4u);
}

}  // namespace
