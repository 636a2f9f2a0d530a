#include <gtest/gtest.h>

#include <vector>

#include "model/mesh_records.h"

namespace {

// A polygon whose corner k has point 10 + k, edge 20 + k, uv 30 + k, normal 40 + k, colour 50 + k,
// normal vector (k, 0, 1), colour value (k, 0, 0, 1) and auxiliary colour (0, k, 0, 1).
void fillCorners(MeshPolygon& p, int n) {
    p.setCornerCount(n);
    for (int k = 0; k < n; ++k) {
        p.cornerPoints[k] = 10 + k;
        p.cornerEdges[k] = 20 + k;
        p.cornerUvs[k] = 30 + k;
        p.cornerNormals[k] = 40 + k;
        p.cornerColors[k] = 50 + k;
        p.setCornerNormalVector(k, Vec3(static_cast<float>(k), 0, 1));
        p.setCornerColorValue(k, Color4(static_cast<float>(k), 0, 0, 1));
        p.setCornerAuxColor(k, Color4(0, static_cast<float>(k), 0, 1));
    }
}

void expectDefaultCorner(const MeshPolygon& p, int k) {
    EXPECT_EQ(p.cornerPoints[k], -1);
    EXPECT_EQ(p.cornerEdges[k], -1);
    EXPECT_EQ(p.cornerUvs[k], -1);
    EXPECT_EQ(p.cornerNormals[k], -1);
    EXPECT_EQ(p.cornerColors[k], -1);
    EXPECT_EQ(p.cornerNormalVector(k).z, 0.0f);
    EXPECT_EQ(p.cornerColorValue(k).r, 1.0f);
    EXPECT_EQ(p.cornerColorValue(k).a, 1.0f);
    EXPECT_EQ(p.cornerAuxColor(k).r, 0.0f);
    EXPECT_EQ(p.cornerAuxColor(k).a, 1.0f);
}

// Corner k of p holds the values fillCorners gave corner `source`.
void expectCornerFrom(const MeshPolygon& p, int k, int source) {
    EXPECT_EQ(p.cornerPoints[k], 10 + source);
    EXPECT_EQ(p.cornerUvs[k], 30 + source);
    EXPECT_EQ(p.cornerNormals[k], 40 + source);
    EXPECT_EQ(p.cornerColors[k], 50 + source);
    EXPECT_EQ(p.cornerColorValue(k).r, static_cast<float>(source));
    EXPECT_EQ(p.cornerAuxColor(k).g, static_cast<float>(source));
}

}  // namespace

TEST(PolygonCorners, SetCornerCountGivesDefaultsAndResetsTheFace) {
    MeshPolygon p;
    p.material = 3;
    p.flags = 0x10;
    p.color.set(0.5f, 0.5f, 0.5f, 0.5f);
    p.setCornerCount(3);
    EXPECT_EQ(p.cornerCount, 3);
    EXPECT_EQ(p.material, -1);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.color.r, 1.0f);
    for (int k = 0; k < 3; ++k) expectDefaultCorner(p, k);

    p.setCornerCount(0);
    EXPECT_EQ(p.cornerCount, 0);
    EXPECT_EQ(p.cornerPoints, nullptr);
    EXPECT_EQ(p.cornerAuxColors, nullptr);
    p.setCornerCount(-4);  // a negative count leaves no corners rather than a negative count
    EXPECT_EQ(p.cornerCount, 0);
}

// Reversal for 1 to 5 corners: corners turn around, the closing edge stays last, every other edge
// again runs from new corner k to new corner k + 1, normals are negated.
TEST(PolygonCorners, ReverseOneToFiveCorners) {
    const std::vector<std::vector<int>> expectedEdges = {
        {20}, {20, 21}, {21, 20, 22}, {22, 21, 20, 23}, {23, 22, 21, 20, 24}};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        MeshPolygon p;
        fillCorners(p, n);
        p.normal.set(0, 0, 2);
        p.reverse();
        for (int k = 0; k < n; ++k) {
            expectCornerFrom(p, k, n - 1 - k);
            EXPECT_EQ(p.cornerEdges[k], expectedEdges[n - 1][k]);
            EXPECT_EQ(p.cornerNormalVector(k).x, -static_cast<float>(n - 1 - k));
            EXPECT_EQ(p.cornerNormalVector(k).z, -1.0f);
        }
        EXPECT_EQ(p.normal.z, -2.0f);
    }
}

// After reversal the edge at index k must still join the points at corners k and k + 1.
TEST(PolygonCorners, ReversedEdgesJoinTheirCorners) {
    for (int n = 3; n <= 6; ++n) {
        MeshPolygon p;
        p.setCornerCount(n);
        for (int k = 0; k < n; ++k) {
            p.cornerPoints[k] = k;
            p.cornerEdges[k] = k;  // edge k joins points k and k + 1 (mod n)
        }
        p.reverse();
        for (int k = 0; k < n; ++k) {
            const int a = p.cornerPoints[k], b = p.cornerPoints[(k + 1) % n];
            const int e = p.cornerEdges[k];
            const bool joins = (e == a && (a + 1) % n == b) || (e == b && (b + 1) % n == a);
            EXPECT_TRUE(joins) << "n " << n << " corner " << k;
        }
    }
}

TEST(PolygonCorners, ResizeKeepsCornersAndFace) {
    MeshPolygon p;
    fillCorners(p, 3);
    p.material = 2;
    p.normal.set(1, 0, 0);
    ASSERT_TRUE(p.resizeCorners(5));
    EXPECT_EQ(p.cornerCount, 5);
    EXPECT_EQ(p.material, 2);
    EXPECT_EQ(p.normal.x, 1.0f);
    for (int k = 0; k < 3; ++k) {
        expectCornerFrom(p, k, k);
        EXPECT_EQ(p.cornerEdges[k], 20 + k);
    }
    expectDefaultCorner(p, 3);
    expectDefaultCorner(p, 4);

    ASSERT_TRUE(p.resizeCorners(2));
    EXPECT_EQ(p.cornerCount, 2);
    expectCornerFrom(p, 1, 1);
    ASSERT_TRUE(p.resizeCorners(0));
    EXPECT_EQ(p.cornerPoints, nullptr);
    EXPECT_EQ(p.material, 2);
    EXPECT_FALSE(p.resizeCorners(-1));
}

TEST(PolygonCorners, CopyCornerTakesEveryValueAndChecksBounds) {
    MeshPolygon source, target;
    fillCorners(source, 4);
    target.setCornerCount(2);
    EXPECT_TRUE(target.copyCorner(1, source, 3));
    expectCornerFrom(target, 1, 3);
    EXPECT_EQ(target.cornerEdges[1], 23);
    EXPECT_EQ(target.cornerNormalVector(1).x, 3.0f);
    expectDefaultCorner(target, 0);
    EXPECT_FALSE(target.copyCorner(2, source, 0));
    EXPECT_FALSE(target.copyCorner(0, source, 4));
    EXPECT_FALSE(target.copyCorner(-1, source, 0));
}

TEST(PolygonCorners, CopyIsDeep) {
    MeshPolygon source;
    fillCorners(source, 4);
    source.userData = 7;
    source.flags = 0x10;
    source.remap = 2;
    source.material = 5;
    source.color.set(0.1f, 0.2f, 0.3f, 0.4f);
    source.normal.set(0, 1, 0);
    MeshPolygon copy;
    fillCorners(copy, 2);
    copy.copyFrom(source);
    EXPECT_EQ(copy.cornerCount, 4);
    EXPECT_NE(copy.cornerPoints, source.cornerPoints);
    for (int k = 0; k < 4; ++k) expectCornerFrom(copy, k, k);
    source.cornerPoints[0] = 99;
    EXPECT_EQ(copy.cornerPoints[0], 10);
    EXPECT_EQ(copy.userData, 7u);
    EXPECT_EQ(copy.flags, 0x10u);
    EXPECT_EQ(copy.remap, 2);
    EXPECT_EQ(copy.material, 5);
    EXPECT_EQ(copy.color.a, 0.4f);
    EXPECT_EQ(copy.normal.y, 1.0f);

    MeshPolygon empty;
    copy.copyFrom(empty);
    EXPECT_EQ(copy.cornerCount, 0);
    EXPECT_EQ(copy.cornerPoints, nullptr);
}

// The value arrays exist only once a corner holds something other than the default, and a
// polygon without them behaves as one holding the defaults everywhere.
TEST(PolygonCorners, ValueArraysAreMadeOnlyForValuesThatDifferFromTheDefault) {
    MeshPolygon p;
    p.setCornerCount(4);
    EXPECT_EQ(p.cornerNormalVectors, nullptr);
    EXPECT_EQ(p.cornerColorValues, nullptr);
    EXPECT_EQ(p.cornerAuxColors, nullptr);
    p.setCornerColorValue(2, Color4(1, 1, 1, 1));  // the default: nothing to keep
    p.setCornerNormalVector(0, Vec3());
    EXPECT_EQ(p.cornerColorValues, nullptr);
    EXPECT_EQ(p.cornerNormalVectors, nullptr);
    p.setCornerColorValue(2, Color4(0.5f, 0, 0, 1));
    ASSERT_NE(p.cornerColorValues, nullptr);
    EXPECT_EQ(p.cornerColorValues[2].r, 0.5f);
    EXPECT_EQ(p.cornerColorValue(1).r, 1.0f);  // the others keep the default
    EXPECT_EQ(p.cornerAuxColors, nullptr);
    p.setCornerColorValue(7, Color4(0, 0, 0, 0));  // past the corners: ignored

    // Copies, resizes and reversals keep an absent array absent and a present one complete.
    MeshPolygon copy;
    copy.copyFrom(p);
    EXPECT_EQ(copy.cornerNormalVectors, nullptr);
    ASSERT_NE(copy.cornerColorValues, nullptr);
    EXPECT_NE(copy.cornerColorValues, p.cornerColorValues);
    EXPECT_EQ(copy.cornerColorValue(2).r, 0.5f);
    ASSERT_TRUE(copy.resizeCorners(6));
    EXPECT_EQ(copy.cornerColorValue(2).r, 0.5f);
    EXPECT_EQ(copy.cornerColorValue(5).r, 1.0f);
    copy.reverse();
    EXPECT_EQ(copy.cornerColorValue(3).r, 0.5f);
    EXPECT_EQ(copy.cornerNormalVectors, nullptr);

    Color4* values = p.auxColorsToWrite();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[3].a, 1.0f);
    values[3].r = 0.25f;
    EXPECT_EQ(p.cornerAuxColor(3).r, 0.25f);
    p.setCornerCount(2);
    EXPECT_EQ(p.cornerColorValues, nullptr);
    EXPECT_EQ(p.cornerAuxColors, nullptr);
}
