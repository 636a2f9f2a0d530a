// The named views: which way the world's axes point in the picture, and how a scene is fitted.
#include "render/view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int sign(float v) { return v > 1e-4f ? 1 : v < -1e-4f ? -1 : 0; }

// Where a world axis goes in the picture: right (+1) or left (-1), up (+1) or down (-1), away
// from the viewer (+1) or towards them (-1).
struct Direction {
    int right, up, away;
};

Direction directionOf(const Projection& projection, Vec3f axis) {
    const Vec3f o = projection.toScreen({0, 0, 0}), p = projection.toScreen(axis);
    return {sign(p.x - o.x), sign(o.y - p.y), sign(p.z - o.z)};
}

TEST(Views, WorldAxesPointWhereEachViewShowsThem) {
    struct Case {
        const char* name;
        Direction x, y, z;
    };
    const Case cases[] = {
        // front: as LightWave's and Metasequoia's front views once their up axis is the host's +Z
        {"front", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {"back", {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"left", {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {"right", {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {"top", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   {"bottom", {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"iso", {1, -1, -1}, {1, 1, 1}, {0, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewName view;
        ASSERT_TRUE(parseViewName(c.name, view));
        ViewExtent extent(viewAxes(view));
        extent.include({-1, -1, -1});
        extent.include({1, 1, 1});
        const Projection projection(extent, 100, 100, 0.05f);
        const Direction x = directionOf(projection, {1, 0, 0}),
                        y = directionOf(projection, {0, 1, 0}),
                        z = directionOf(projection, {0, 0, 1});
        EXPECT_EQ((std::vector<int>{x.right, x.up, x.away}),
                  (std::vector<int>{c.x.right, c.x.up, c.x.away}));
        EXPECT_EQ((std::vector<int>{y.right, y.up, y.away}),
                  (std::vector<int>{c.y.right, c.y.up, c.y.away}));
        EXPECT_EQ((std::vector<int>{z.right, z.up, z.away}),
                  (std::vector<int>{c.z.right, c.z.up, c.z.away}));
    }
    ViewName view = ViewName::Iso;
    EXPECT_FALSE(parseViewName("Front", view));
    EXPECT_FALSE(parseViewName("", view));
}

TEST(Projection, FitsTheExtentWithinTheMarginAndCentresIt) {
    ViewExtent extent(viewAxes(ViewName::Front));
    extent.include({0, 5, 0});
    extent.include({2, -3, 1});
    // 2 wide and 1 high in a 100 x 100 picture less 10 pixels a side: 40 pixels a unit.
    const Projection projection(extent, 100, 100, 0.1f);
    EXPECT_FLOAT_EQ(projection.scale(), 40.0f);
    const Vec3f lowCorner = projection.toScreen({0, 0, 0}),
                highCorner = projection.toScreen({2, 0, 1});
    EXPECT_FLOAT_EQ(lowCorner.x, 10.0f);
    EXPECT_FLOAT_EQ(lowCorner.y, 70.0f);
    EXPECT_FLOAT_EQ(highCorner.x, 90.0f);
    EXPECT_FLOAT_EQ(highCorner.y, 30.0f);

    // A wide picture is limited by its height.
    const Projection wide(extent, 400, 100, 0.1f);
    EXPECT_FLOAT_EQ(wide.scale(), 80.0f);
    EXPECT_FLOAT_EQ(wide.toScreen({1, 0, 0.5f}).x, 200.0f);
}

TEST(Projection, ASceneSeenEdgeOnOrAPointStillFits) {
    ViewExtent line(viewAxes(ViewName::Top));
    line.include({0, 0, 0});
    line.include({4, 0, 2});  // seen from the top: 4 wide, no height
    const Projection flat(line, 100, 50, 0.0f);
    EXPECT_FLOAT_EQ(flat.scale(), 25.0f);
    EXPECT_FLOAT_EQ(flat.toScreen({2, 0, 0}).y, 25.0f);

    ViewExtent point(viewAxes(ViewName::Front));
    point.include({3, 3, 3});
    const Vec3f centre = Projection(point, 20, 10, 0.05f).toScreen({3, 3, 3});
    EXPECT_FLOAT_EQ(centre.x, 10.0f);
    EXPECT_FLOAT_EQ(centre.y, 5.0f);
}

}  // namespace
