// Capturing a host scene and building the result into a second host: the meshes and
// placements come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/capture.h"
#include "host/mesh_builder.h"
#include "host_test_scenes.h"

namespace {

TEST(RoundTrip, CapturedSceneBuildsBackIntoTheSameGeometryAndPlacement) {
    HostScene source;
    INode* cube = source.CreateNode("Cube");
    cube->SetObjectRef(makeCubeObject());
    cube->SetNodeTM(0, rotationZ(0.5f) * translation(0, 0, 10));
    INode* quad = addQuadNode(source, "Quad", cube);
    quad->SetNodeTM(0, rotationX(-0.4f) * translation(2, 1, 0) * cube->GetNodeTM(0));
    StdMat* material = NewDefaultStdMat();
    material->SetDiffuse(Color(0.2f, 0.4f, 0.6f), 0);
    cube->SetMtl(material);

    Scene scene;
    captureScene(scene, &source);
    HostScene target;
    HostImport importer(target);
    ASSERT_EQ(buildHostScene(scene, &importer, &target), 1);

    INode* cubeCopy = target.FindNode("Cube");
    INode* quadCopy = target.FindNode("Quad");
    ASSERT_NE(cubeCopy, nullptr);
    ASSERT_NE(quadCopy, nullptr);
    EXPECT_EQ(quadCopy->GetParentNode(), cubeCopy);
    EXPECT_TRUE(cubeCopy->GetNodeTM(0).Equals(cube->GetNodeTM(0), 1e-4f));
    // The child lands where the source's parent chain placed it, and keeps its local offset.
    EXPECT_TRUE(quadCopy->GetNodeTM(0).Equals(quad->GetNodeTM(0), 1e-4f));
    EXPECT_TRUE(quadCopy->GetLocalTM().Equals(quad->GetLocalTM(), 1e-4f));

    const Mesh& original = static_cast<TriObject*>(cube->GetObjectRef())->GetMesh();
    const Mesh& copy = static_cast<TriObject*>(cubeCopy->GetObjectRef())->GetMesh();
    ASSERT_EQ(copy.getNumVerts(), 8);
    ASSERT_EQ(copy.getNumFaces(), 12);
    for (int i = 0; i < 8; ++i) {
        const Point3& p = copy.verts[size_t(i)];
        bool found = false;
        for (const Point3& q : original.verts) found |= Length(p - q) < 1e-5f;
        EXPECT_TRUE(found) << "vertex " << i;
    }
    int hidden = 0;
    for (const Face& f : copy.faces)
        hidden += 3 - f.getEdgeVis(0) - f.getEdgeVis(1) - f.getEdgeVis(2);
    EXPECT_EQ(hidden, 12);  // one hidden diagonal side per triangle
    auto* multi = cubeCopy->GetMtl();
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetSubMtl(0)->GetDiffuse(), Color(0.2f, 0.4f, 0.6f));
}

// A model scene through the host and back: built into one host scene, captured from it.
void throughTheHost(Scene& model, Scene& captured) {
    HostScene host;
    HostImport importer(host);
    EXPECT_EQ(buildHostScene(model, &importer, &host), 1);
    captureScene(captured, &host);
}

using Positions = std::vector<std::vector<float>>;

// A polygon's corner positions in their smallest rotation, so that equal cyclic sequences compare
// equal whatever corner they start at.
Positions cyclicPositions(const SceneObject& object, int polygon) {
    Positions corners;
    const MeshPolygon& p = object.polygons[polygon];
    for (int c = 0; c < p.cornerCount; ++c) {
        const Vec3& v = object.points[p.cornerPoints[c]].position;
        // Rounded, so that the host's float round trip does not tell equal places apart.
        corners.push_back({std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000,
                           std::round(v.z * 1000) / 1000});
    }
    Positions smallest = corners;
    for (size_t start = 1; start < corners.size(); ++start) {
        std::rotate(corners.begin(), corners.begin() + 1, corners.end());
        smallest = std::min(smallest, corners);
    }
    return smallest;
}

std::vector<Positions> allPolygons(const SceneObject& object) {
    std::vector<Positions> polygons;
    for (int f = 0; f < object.polygonCount; ++f) polygons.push_back(cyclicPositions(object, f));
    std::sort(polygons.begin(), polygons.end());
    return polygons;
}

// Adds a polygon over an outline in the plane y = 0.5; one point per place, so that an outline
// that passes through a place twice names its point twice, and two outlines over the same places
// share their points.
void addOutline(SceneObject& object, const std::vector<std::pair<float, float>>& xy) {
    std::vector<int> corners;
    for (const auto& [x, z] : xy) {
        int point = 0;
        while (point < object.pointCount &&
               !(object.points[point].position.x == x && object.points[point].position.z == z))
            ++point;
        if (point == object.pointCount) addPoints(object, {{x, 0.5f, z}});
        corners.push_back(point);
    }
    addPolygon(object, corners);
}

TEST(RoundTrip, ConcaveAndKeyholePolygonsComeBackWhole) {
    for (const OutlineShape& shape : awkwardOutlines()) {
        for (bool backwards : {false, true}) {
            for (size_t start = 0; start < shape.xy.size(); ++start) {
                SCOPED_TRACE(shape.name + (backwards ? ", backwards" : "") + ", first corner " +
                             std::to_string(start));
                Scene model;
                SceneObject& object = addNamedObject(model, "Shape");
                addOutline(object, rotated(backwards ? reversed(shape.xy) : shape.xy, start));
                const std::vector<Positions> expected = allPolygons(model.objects[0]);
                Scene captured;
                throughTheHost(model, captured);
                ASSERT_EQ(captured.objectCount, 1);
                EXPECT_EQ(allPolygons(captured.objects[0]), expected);
            }
        }
    }
}

// Faces listed twice over the same points, the same way round or the other way round: each copy
// comes back as its own polygon.
TEST(RoundTrip, PolygonsListedTwiceComeBackTwice) {
    const std::vector<std::pair<float, float>> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<std::pair<float, float>>& c = awkwardOutlines()[0].xy;
    const std::vector<std::vector<std::vector<std::pair<float, float>>>> cases = {
        {square, square},
        {square, reversed(square)},
        {c, c},
        {c, reversed(c), c},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Scene model;
        SceneObject& object = addNamedObject(model, "Twice");
        for (const auto& outline : cases[i]) addOutline(object, outline);
        const std::vector<Positions> expected = allPolygons(model.objects[0]);
        ASSERT_EQ(expected.size(), cases[i].size());
        Scene captured;
        throughTheHost(model, captured);
        ASSERT_EQ(captured.objectCount, 1);
        EXPECT_EQ(allPolygons(captured.objects[0]), expected);
    }
}

// Whether two sides of an outline cross each other inside both (touching at an end is allowed).
bool sidesCross(const std::vector<std::pair<float, float>>& xy) {
    auto orient = [](std::pair<float, float> a, std::pair<float, float> b,
                     std::pair<float, float> c) {
        const double v = (double(b.first) - a.first) * (double(c.second) - a.second) -
                         (double(b.second) - a.second) * (double(c.first) - a.first);
        return (v > 0) - (v < 0);
    };
    const size_t n = xy.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const auto a = xy[i], b = xy[(i + 1) % n], c = xy[j], d = xy[(j + 1) % n];
            if (a == c || a == d || b == c || b == d) continue;
            if (orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0)
                return true;
        }
    return false;
}

double twiceArea(const std::vector<std::pair<float, float>>& outline) {
    double sum = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto a = outline[i], b = outline[(i + 1) % outline.size()];
        sum += double(a.first) * b.second - double(b.first) * a.second;
    }
    return sum;
}

bool insideConvex(const std::vector<std::pair<float, float>>& outline, std::pair<float, float> p) {
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto a = outline[i], b = outline[(i + 1) % outline.size()];
        if ((double(b.first) - a.first) * (double(p.second) - a.second) -
                (double(b.second) - a.second) * (double(p.first) - a.first) <=
            0)
            return false;
    }
    return true;
}

// Rings with one or two holes, each joined by a bridge to the outline or pinched onto one of its
// corners: random convex outlines and holes around one centre, random corners to join, every
// first corner.
TEST(RoundTrip, RandomRingsWithJoinedHolesComeBackWhole) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto loop = [&](int corners, float radius, float turn) {
        std::vector<std::pair<float, float>> xy;
        for (int i = 0; i < corners; ++i) {
            const float angle =
                turn + (float(i) + 0.8f * unit(random)) * 6.2831853f / float(corners);
            const float r = radius * (0.9f + 0.1f * unit(random));
            xy.emplace_back(std::round(r * std::cos(angle) * 64) / 64,
                            std::round(r * std::sin(angle) * 64) / 64);
        }
        return xy;
    };
    int round = 0;
    for (int tried = 0; round < 60 && tried < 1000; ++tried) {
        const int holes = 1 + tried % 2;
        const bool pinched = tried % 3 == 0;
        const std::vector<std::pair<float, float>> outer = loop(5 + int(random() % 4), 10.0f, 0.0f);
        // Each hole in its own sector, joined to its own corner of the outline; a pinched hole
        // starts and ends at that corner itself.
        std::vector<std::vector<std::pair<float, float>>> joins(outer.size());
        bool inside = true;
        const size_t firstCorner = size_t(random() % outer.size());
        for (int h = 0; h < holes; ++h) {
            const float centre = 6.2831853f * (float(h) + 0.5f) / float(holes);
            std::vector<std::pair<float, float>> hole =
                reversed(loop(3 + int(random() % 4), 2.0f, 0.0f));
            for (auto& [x, y] : hole) {
                x += 5.0f * std::cos(centre), y += 5.0f * std::sin(centre);
                inside = inside && insideConvex(outer, {x, y});
            }
            const size_t corner = (firstCorner + size_t(h) * outer.size() / 2) % outer.size();
            if (pinched) {
                joins[corner] = hole;
                // Seen from the corner, the hole must still turn the other way round.
                std::vector<std::pair<float, float>> loopAtCorner = hole;
                loopAtCorner.push_back(outer[corner]);
                inside = inside && twiceArea(loopAtCorner) < 0;
            } else {
                joins[corner] = rotated(hole, size_t(random() % hole.size()));
                joins[corner].push_back(joins[corner].front());
            }
            joins[corner].push_back(outer[corner]);
        }
        std::vector<std::pair<float, float>> outline;
        for (size_t c = 0; c < outer.size(); ++c) {
            outline.push_back(outer[c]);
            outline.insert(outline.end(), joins[c].begin(), joins[c].end());
        }
        if (!inside || sidesCross(outline)) continue;  // a hole outside, or a bridge across one
        ++round;
        for (size_t start = 0; start < outline.size(); ++start) {
            SCOPED_TRACE("round " + std::to_string(round) + ", first corner " +
                         std::to_string(start));
            Scene model;
            addOutline(addNamedObject(model, "Ring"), rotated(outline, start));
            const std::vector<Positions> expected = allPolygons(model.objects[0]);
            Scene captured;
            throughTheHost(model, captured);
            ASSERT_EQ(captured.objectCount, 1);
            ASSERT_EQ(allPolygons(captured.objects[0]), expected);
        }
    }
    EXPECT_EQ(round, 60) << "too few valid outlines generated";
}

}  // namespace
