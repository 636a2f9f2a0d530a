// The rasteriser: which pixels a triangle covers, which surface is in front, how texture
// coordinates reach texels and how edges sit on surfaces.
#include <gtest/gtest.h>

#include <cmath>

#include "render/canvas.h"
#include "render/shading.h"
#include "render/texture.h"

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

ScreenVertex at(float x, float y, float depth = 0.0f, float u = 0.0f, float v = 0.0f) {
    return {x, y, depth, u, v};
}

Paint flat(Rgb colour, float light = 1.0f) {
    Paint p;
    p.colour = colour;
    p.light = light;
    return p;
}

int countOf(const Image& image, Rgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// A 2 x 2 picture: red top left, green top right, blue bottom left, white bottom right.
Image fourTexels() {
    Image image(2, 2);
    image.setPixel(0, 0, kRed);
    image.setPixel(1, 0, kGreen);
    image.setPixel(0, 1, kBlue);
    image.setPixel(1, 1, kWhite);
    return image;
}

TEST(CanvasTriangle, CoversThePixelsWhoseCentresLieInsideWhicheverWayItWinds) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        Canvas canvas(10, 10, kBlack);
        // The lower-left half of the square from (0, 0) to (10, 10): pixel (x, y) is inside
        // when x <= y.
        const ScreenVertex a = at(0, 0), b = at(0, 10), c = at(10, 10);
        if (reversed)
            canvas.fillTriangle(a, c, b, flat(kRed));
        else
            canvas.fillTriangle(a, b, c, flat(kRed));
        EXPECT_EQ(canvas.image().pixel(2, 7), kRed);
        EXPECT_EQ(canvas.image().pixel(0, 9), kRed);
        EXPECT_EQ(canvas.image().pixel(7, 2), kBlack);
        EXPECT_EQ(canvas.image().pixel(9, 0), kBlack);
        EXPECT_EQ(countOf(canvas.image(), kRed),
                  55);  // 10 + 9 + ... + 1 pixels on or below the diagonal
    }
}

TEST(CanvasTriangle, LightScalesTheColourAndOffPictureOrDegenerateTrianglesAreSafe) {
    Canvas canvas(4, 4, kBlack);
    canvas.fillTriangle(at(0, 0), at(4, 0), at(0, 4), flat({200, 100, 10}, 0.5f));
    EXPECT_EQ(canvas.image().pixel(0, 0), (Rgb{100, 50, 5}));
    // Far outside the picture, without area, not finite: nothing more is drawn.
    canvas.fillTriangle(at(-1e30f, -1e30f), at(1e30f, -1e30f), at(0, -1e29f), flat(kRed));
    canvas.fillTriangle(at(1e20f, 1), at(2e20f, 1), at(1e20f, 3), flat(kRed));
    canvas.fillTriangle(at(1, -2e20f), at(3, -2e20f), at(1, -1e20f), flat(kRed));
    canvas.fillTriangle(at(0, 0), at(2, 2), at(4, 4), flat(kRed));
    canvas.fillTriangle(at(0, 0), at(NAN, 4), at(4, 4), flat(kRed));
    EXPECT_EQ(countOf(canvas.image(), kRed), 0);
}

TEST(CanvasTriangle, TheNearerSurfaceWinsWhicheverIsDrawnFirst) {
    struct Case {
        float redDepth, blueDepth;
        Rgb expected;
    };
    for (const Case& c : {Case{1, 2, kRed}, Case{2, 1, kBlue}}) {
        for (bool redFirst : {true, false}) {
            Canvas canvas(8, 8, kBlack);
            auto red = [&] {
                canvas.fillTriangle(at(0, 0, c.redDepth), at(8, 0, c.redDepth),
                                    at(0, 8, c.redDepth), flat(kRed));
            };
            auto blue = [&] {
                canvas.fillTriangle(at(0, 0, c.blueDepth), at(8, 0, c.blueDepth),
                                    at(0, 8, c.blueDepth), flat(kBlue));
            };
            if (redFirst) {
                red();
                blue();
            } else {
                blue();
                red();
            }
            EXPECT_EQ(canvas.image().pixel(1, 1), c.expected) << "red first: " << redFirst;
        }
    }
}

TEST(CanvasTriangle, DepthIsInterpolatedAcrossTheTriangle) {
    // A slanted triangle against a flat one at depth 5: the slanted one is in front where its
    // depth is below 5, that is on its left half.
    Canvas canvas(10, 10, kBlack);
    canvas.fillTriangle(at(-20, -20, 5), at(40, -20, 5), at(-20, 40, 5), flat(kBlue));
    canvas.fillTriangle(at(0, -10, 0), at(10, -10, 10), at(0, 30, 0), flat(kRed));
    canvas.fillTriangle(at(10, -10, 10), at(10, 30, 10), at(0, 30, 0), flat(kRed));
    EXPECT_EQ(canvas.image().pixel(2, 5), kRed);
    EXPECT_EQ(canvas.image().pixel(7, 5), kBlue);
}

TEST(CanvasTriangle, TexturedQuadShowsEachTexelInItsQuarter) {
    // Texture coordinates grow upwards: (0, 0) at the picture's bottom left corner.
    const Image texels = fourTexels();
    Canvas canvas(8, 8, kBlack);
    Paint paint = flat(kBlack);
    paint.texture = &texels;
    const ScreenVertex bottomLeft = at(0, 8, 0, 0, 0), bottomRight = at(8, 8, 0, 1, 0),
                       topRight = at(8, 0, 0, 1, 1), topLeft = at(0, 0, 0, 0, 1);
    canvas.fillTriangle(bottomLeft, bottomRight, topRight, paint);
    canvas.fillTriangle(bottomLeft, topRight, topLeft, paint);
    const Image& image = canvas.image();
    EXPECT_EQ(image.pixel(1, 1), kRed);
    EXPECT_EQ(image.pixel(6, 1), kGreen);
    EXPECT_EQ(image.pixel(1, 6), kBlue);
    EXPECT_EQ(image.pixel(6, 6), kWhite);
    EXPECT_EQ(countOf(image, kRed), 16);
}

TEST(TextureSample, WrapModesFoldCoordinatesOutsideTheImage) {
    // One row of four texels: 0, 1, 2, 3 in the red channel.
    Image row(4, 1);
    for (int x = 0; x < 4; ++x) row.setPixel(x, 0, {std::uint8_t(x), 0, 0});
    struct Case {
        float u;
        TextureWrap wrap;
        int texel;
    };
    const Case cases[] = {
        {0.1f, TextureWrap::Repeat, 0},  {0.9f, TextureWrap::Repeat, 3},
        {1.0f, TextureWrap::Clamp, 3},   {1.3f, TextureWrap::Repeat, 1},
        {-0.1f, TextureWrap::Repeat, 3}, {1.3f, TextureWrap::Clamp, 3},
        {-0.5f, TextureWrap::Clamp, 0},  {1.3f, TextureWrap::Mirror, 2},
        {-0.1f, TextureWrap::Mirror, 0}, {2.1f, TextureWrap::Mirror, 0},
        {NAN, TextureWrap::Repeat, 0},   {1e30f, TextureWrap::Clamp, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sampleTexture(row, c.u, 0.5f, c.wrap, TextureWrap::Clamp).r, c.texel)
            << "u " << c.u << " wrap " << int(c.wrap);
}

TEST(CanvasLine, ShowsOnTheSurfaceItLiesOnAndNotBehindIt) {
    Canvas canvas(10, 10, kBlack);
    canvas.fillTriangle(at(0, 0, 5), at(10, 0, 5), at(0, 10, 5), flat(kRed));
    canvas.drawLine(at(0.5f, 2.5f, 5), at(6.5f, 2.5f, 5), kWhite, 0.1f);  // on the surface
    canvas.drawLine(at(0.5f, 1.5f, 6), at(6.5f, 1.5f, 6), kBlue, 0.1f);   // behind it
    canvas.drawLine(at(9.5f, 6.5f, 9), at(9.5f, 9.5f, 9), kGreen, 0.1f);  // where nothing is drawn
    EXPECT_EQ(canvas.image().pixel(3, 2), kWhite);
    EXPECT_EQ(canvas.image().pixel(3, 1), kRed);
    EXPECT_EQ(countOf(canvas.image(), kBlue), 0);
    EXPECT_EQ(countOf(canvas.image(), kGreen), 4);
}

TEST(FlatShade, FacingTheViewerIsFullLightTheKeyLightSitsAboveLeftInFrontBackSidesAreDarker) {
    const ViewAxes front = viewAxes(ViewName::Front);  // looking along +Y, +Z up
    // Counter-clockwise seen from -Y: its front faces a viewer looking along +Y.
    const Vec3f a{0, 0, 0}, b{1, 0, 0}, c{0, 0, 1};
    const FlatShade facing = flatShade(a, b, c, front), behind = flatShade(a, c, b, front);
    EXPECT_FLOAT_EQ(facing.light, kFullLight);
    EXPECT_FALSE(facing.backSide);
    EXPECT_FLOAT_EQ(behind.light, kFullLight * kBackSideShare);
    EXPECT_TRUE(behind.backSide);
    // Faces edge-on to the viewer, turned up, left and right, differ: up brightest, right (away
    // from the key light) ambient only.
    const float up = flatShade(a, b, {0, 1, 0}, front).light;             // normal +Z
    const float left = flatShade(a, {0, 0, 1}, {0, 1, 0}, front).light;   // normal -X
    const float right = flatShade(a, {0, 1, 0}, {0, 0, 1}, front).light;  // normal +X
    EXPECT_GT(up, left);
    EXPECT_GT(left, right);
    EXPECT_FLOAT_EQ(right, kAmbientLight);
    // The same for a face squarely facing the viewer of another view, and no area is ambient.
    EXPECT_FLOAT_EQ(flatShade(a, b, {0, 1, 0}, viewAxes(ViewName::Top)).light, kFullLight);
    EXPECT_FLOAT_EQ(flatShade(a, b, {2, 0, 0}, front).light, kAmbientLight);
}

}  // namespace
