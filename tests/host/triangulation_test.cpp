// Splitting polygons into the host's triangles: fans for convex outlines, ears for the others.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/polygon_triangles.h"
#include "host_test_scenes.h"

namespace {

using Outline = std::vector<Vec3>;

Outline flat(const std::vector<std::pair<float, float>>& xy) {
    Outline out;
    for (const auto& p : xy) out.emplace_back(p.first, p.second, 0.0f);
    return out;
}

// The same outline stood up in the plane x = 2, facing -x (its corners (a, b) become (2, b, a)),
// and read backwards so that it faces +x again; a test of the projection's axes and mirroring.
Outline standing(const Outline& o) {
    Outline out;
    for (const Vec3& p : o) out.emplace_back(2.0f, p.y, p.x);
    return out;
}

Vec3 newellNormal(const Outline& o) {
    double x = 0, y = 0, z = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const Vec3& p = o[i];
        const Vec3& q = o[(i + 1) % o.size()];
        x += (double(p.y) - q.y) * (double(p.z) + q.z);
        y += (double(p.z) - q.z) * (double(p.x) + q.x);
        z += (double(p.x) - q.x) * (double(p.y) + q.y);
    }
    return Vec3(float(x), float(y), float(z));
}

// Twice the area of triangle (a, b, c), signed along the unit normal n.
double twiceArea(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& n) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return (uy * vz - uz * vy) * n.x + (uz * vx - ux * vz) * n.y + (ux * vy - uy * vx) * n.z;
}

// The triangles tile the outline: n - 2 of them, none turned over, together as large as the
// outline; each side of the outline is a visible side of exactly one triangle, every other
// triangle side is hidden and is met once from each side (a diagonal between two triangles).
void expectTiling(const Outline& outline, const std::vector<CornerTriangle>& triangles) {
    const int n = int(outline.size());
    ASSERT_EQ(int(triangles.size()), n - 2);
    Vec3 normal = newellNormal(outline);
    const double length = std::sqrt(double(normal.x) * normal.x + double(normal.y) * normal.y +
                                    double(normal.z) * normal.z);
    ASSERT_GT(length, 0);
    normal = Vec3(float(normal.x / length), float(normal.y / length), float(normal.z / length));
    double sum = 0;
    std::map<std::pair<int, int>, int> sides;  // directed corner pairs
    for (const CornerTriangle& t : triangles) {
        for (int corner : t.corners) ASSERT_TRUE(corner >= 0 && corner < n);
        const double area = twiceArea(outline[size_t(t.corners[0])], outline[size_t(t.corners[1])],
                                      outline[size_t(t.corners[2])], normal);
        EXPECT_GT(area, 0) << "triangle " << t.corners[0] << " " << t.corners[1] << " "
                           << t.corners[2];
        sum += area;
        for (int i = 0; i < 3; ++i) {
            const int a = t.corners[i], b = t.corners[(i + 1) % 3];
            EXPECT_EQ(t.outline[i], b == (a + 1) % n) << "side " << a << "-" << b;
            ++sides[{a, b}];
        }
    }
    EXPECT_NEAR(sum, length, 1e-6 * length) << "the triangles overlap or leave the outline";
    for (int c = 0; c < n; ++c)
        EXPECT_EQ((sides[{c, (c + 1) % n}]), 1) << "outline side from corner " << c;
    for (const auto& [side, uses] : sides) {
        if (side.second == (side.first + 1) % n) continue;
        EXPECT_EQ(uses, 1) << "diagonal " << side.first << "-" << side.second;
        EXPECT_EQ((sides.count({side.second, side.first})), 1u)
            << "diagonal " << side.first << "-" << side.second;
    }
}

TEST(Triangulation, ConcaveAndKeyholeOutlinesAreTiledInTheirOwnPlane) {
    PolygonTriangulator triangulator;
    for (const OutlineShape& shape : awkwardOutlines()) {
        SCOPED_TRACE(shape.name);
        // Every first corner, both windings, flat and standing in another plane.
        for (size_t start = 0; start < shape.xy.size(); ++start) {
            const std::vector<std::pair<float, float>> xy = rotated(shape.xy, start);
            SCOPED_TRACE("first corner " + std::to_string(start));
            expectTiling(flat(xy), triangulator.split(flat(xy)));
            expectTiling(flat(reversed(xy)), triangulator.split(flat(reversed(xy))));
            expectTiling(standing(flat(xy)), triangulator.split(standing(flat(xy))));
        }
    }
}

TEST(Triangulation, ConvexOutlinesKeepTheFanFromCornerZero) {
    const std::vector<Outline> outlines = {
        flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
        flat({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}}),
        flat({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}),    // a straight corner keeps the fan too
        standing(flat({{0, 0}, {0, 1}, {1, 1}, {1, 0}})),  // facing the other way
        {Vec3(0, 0, 0), Vec3(1, 0, 0.2f), Vec3(1, 1, 0), Vec3(0, 1, 0.2f)},  // slightly warped
    };
    PolygonTriangulator triangulator;
    for (size_t i = 0; i < outlines.size(); ++i) {
        const std::vector<CornerTriangle>& triangles = triangulator.split(outlines[i]);
        const int n = int(outlines[i].size());
        ASSERT_EQ(int(triangles.size()), n - 2) << "outline " << i;
        for (int k = 0; k < n - 2; ++k) {
            const CornerTriangle& t = triangles[size_t(k)];
            EXPECT_EQ((std::vector<int>{t.corners[0], t.corners[1], t.corners[2]}),
                      (std::vector<int>{0, k + 1, k + 2}))
                << "outline " << i;
            EXPECT_EQ((std::vector<bool>{t.outline[0], t.outline[1], t.outline[2]}),
                      (std::vector<bool>{k == 0, true, k == n - 3}))
                << "outline " << i << ", triangle " << k;
        }
    }
}

// Outlines without a proper inside still give n - 2 triangles on their own corners.
TEST(Triangulation, DegenerateOutlinesStillGiveTrianglesOnTheirCorners) {
    const std::vector<Outline> outlines = {
        flat({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}),            // on one line
        flat({{1, 1}, {1, 1}, {1, 1}, {1, 1}}),                    // on one point
        flat({{0, 0}, {2, 2}, {2, 0}, {0, 2}}),                    // a bow tie, its sides crossing
        flat({{0, 0}, {3, 0}, {3, 2}, {1, 2}, {1, -1}, {2, -1}}),  // crossing, not symmetric
        flat({{0, 2}, {1.2f, -1.6f}, {-1.9f, 0.6f}, {1.9f, 0.6f}, {-1.2f, -1.6f}}),  // pentagram:
                                                                                     // round twice
        flat({{0, 0}, {2, 0}, {1, 0}, {1, 1}}),  // a spike back along a side
    };
    PolygonTriangulator triangulator;
    for (size_t i = 0; i < outlines.size(); ++i) {
        const std::vector<CornerTriangle>& triangles = triangulator.split(outlines[i]);
        const int n = int(outlines[i].size());
        ASSERT_EQ(int(triangles.size()), n - 2) << "outline " << i;
        std::map<int, int> used;
        for (const CornerTriangle& t : triangles)
            for (int corner : t.corners) {
                ASSERT_TRUE(corner >= 0 && corner < n) << "outline " << i;
                ++used[corner];
            }
        EXPECT_EQ(int(used.size()), n) << "outline " << i << ": every corner lies on a triangle";
    }
}

}  // namespace

namespace {

// A star of `points` spikes: 2 * points corners, every second one concave.
Outline star(int points) {
    Outline out;
    const double step = 3.14159265358979323846 / points;
    for (int i = 0; i < 2 * points; ++i) {
        const double radius = i % 2 ? 0.5 : 1.0;
        out.emplace_back(float(radius * std::cos(i * step)), float(radius * std::sin(i * step)),
                         0.0f);
    }
    return out;
}

}  // namespace

// Cutting ears costs about the square of the corner count. A star of a thousand spikes is still
// cut into ears inside its outline; one of 150,000 spikes, as a hostile file could hold, gets its
// n - 2 triangles on its own corners without the cutting running for minutes.
TEST(Triangulation, LargeConcaveOutlinesAreCutAndHostileOnesStillEnd) {
    PolygonTriangulator triangulator;
    const Outline thousand = star(1000);
    expectTiling(thousand, triangulator.split(thousand));

    const Outline hostile = star(150000);
    const int n = int(hostile.size());
    const std::vector<CornerTriangle>& triangles = triangulator.split(hostile);
    ASSERT_EQ(int(triangles.size()), n - 2);
    std::vector<int> used(size_t(n), 0);
    for (const CornerTriangle& t : triangles)
        for (int corner : t.corners) {
            ASSERT_TRUE(corner >= 0 && corner < n);
            ++used[size_t(corner)];
        }
    for (int c = 0; c < n; ++c) ASSERT_GT(used[size_t(c)], 0) << "corner " << c;
}
