// Pictures of host scenes made here: what shows where, in which colour, with which texels and
// edges.
#include "render/host_scene_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/canvas.h"
#include "render/shading.h"
#include "sdk/material.h"
#include "sdk/object.h"

namespace {

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// A unit square in the XZ plane at y = 0, offset by `dx` along X, wound counter-clockwise as
// seen from -Y, so that its front faces the front view. Two triangles: (0, 1, 2) and (0, 2, 3),
// material id `id`, the diagonal 0-2 hidden unless `showDiagonal`.
void addSquare(Mesh& mesh, float dx, MtlID id, bool showDiagonal = false) {
    const int v0 = mesh.getNumVerts(), f0 = mesh.getNumFaces();
    mesh.setNumVerts(v0 + 4, TRUE);
    mesh.setNumFaces(f0 + 2, TRUE);
    mesh.setVert(v0 + 0, Point3(dx, 0, 0));
    mesh.setVert(v0 + 1, Point3(dx + 1, 0, 0));
    mesh.setVert(v0 + 2, Point3(dx + 1, 0, 1));
    mesh.setVert(v0 + 3, Point3(dx, 0, 1));
    mesh.faces[f0].setVerts(v0, v0 + 1, v0 + 2);
    mesh.faces[f0].setEdgeVisFlags(1, 1, showDiagonal);
    mesh.faces[f0 + 1].setVerts(v0, v0 + 2, v0 + 3);
    mesh.faces[f0 + 1].setEdgeVisFlags(showDiagonal, 1, 1);
    mesh.setFaceMtlIndex(f0, id);
    mesh.setFaceMtlIndex(f0 + 1, id);
}

Mesh& meshOf(INode* node) { return static_cast<TriObject*>(node->GetObjectRef())->GetMesh(); }

INode* addNode(HostScene& scene, const char* name) {
    INode* node = scene.CreateNode(name);
    node->SetObjectRef(CreateNewTriObject());
    return node;
}

StdMat* material(Rgb colour) {
    StdMat* m = NewDefaultStdMat();
    m->SetDiffuse(Color(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f), 0);
    return m;
}

Image render(HostScene& scene, ViewName view, int size = 64, bool wire = false,
             const TextureLookup& textures = {}) {
    RenderSettings settings;
    settings.width = settings.height = size;
    settings.view = view;
    settings.wire = wire;
    Image picture;
    EXPECT_TRUE(renderHostScene(scene, settings, textures, picture));
    return picture;
}

Rgb litRed(float light) { return {std::uint8_t(255 * light + 0.5f), 0, 0}; }

TEST(RenderHostScene, ARedSquareFacingTheFrontViewCoversTheCentreAndLeavesTheCorners) {
    HostScene scene;
    INode* node = addNode(scene, "square");
    addSquare(meshOf(node), 0, 0);
    node->SetMtl(material(kRed));
    struct Case {
        ViewName view;
        Rgb centre;
    };
    // Seen from behind, the same square shows its darker back side.
    for (const Case& c : {Case{ViewName::Front, litRed(kFullLight)},
                          Case{ViewName::Back, litRed(kFullLight * kBackSideShare)}}) {
        const Image picture = render(scene, c.view);
        EXPECT_EQ(picture.pixel(32, 32), c.centre);
        EXPECT_EQ(picture.pixel(5, 5), c.centre);  // the square fills all but the margin
        for (int x : {0, 63})
            for (int y : {0, 63}) EXPECT_EQ(picture.pixel(x, y), kBackground) << x << ", " << y;
    }
}

TEST(RenderHostScene, TheSameSquareSeenFromTheTopIsALineOrNothing) {
    HostScene scene;
    INode* node = addNode(scene, "square");
    addSquare(meshOf(node), 0, 0);
    node->SetMtl(material(kRed));
    const Image picture = render(scene, ViewName::Top);
    int firstRow = -1, lastRow = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != kBackground) {
                if (firstRow < 0) firstRow = y;
                lastRow = y;
            }
    EXPECT_LE(lastRow - firstRow, 1) << "drawn rows " << firstRow << " to " << lastRow;
}

TEST(RenderHostScene, FacesTakeTheSubMaterialOfTheirIdAndNodesTheirPlacement) {
    HostScene scene;
    // Node "left": squares at x 0..1 with id 0 and x 1..2 with id 3, which wraps round the two
    // slots to the blue one. Node "right": a square of its own placed at x 2..3, no material.
    INode* left = addNode(scene, "left");
    addSquare(meshOf(left), 0, 0);
    addSquare(meshOf(left), 1, 3);
    MultiMtl* multi = NewDefaultMultiMtl();
    multi->SetNumSubMtls(2);
    multi->SetSubMtl(0, material(kRed));
    multi->SetSubMtl(1, material(kBlue));
    left->SetMtl(multi);
    INode* right = addNode(scene, "right");
    addSquare(meshOf(right), 0, 0);
    Matrix3 placed;
    placed.SetTrans(Point3(2, 0, 0));
    right->SetNodeTM(0, placed);

    const Image picture = render(scene, ViewName::Front, 90);
    // 3 units over 81 pixels: the squares' middles sit at x = 4.5 + 13.5, 40.5 and 40.5 + 27.
    EXPECT_EQ(picture.pixel(18, 45), kRed);
    EXPECT_EQ(picture.pixel(45, 45), kBlue);
    EXPECT_EQ(picture.pixel(72, 45), kNoMaterialColour);
}

TEST(RenderHostScene, WireShowsVisibleEdgesOnlySoHiddenDiagonalsStayUndrawn) {
    for (bool showDiagonal : {false, true}) {
        SCOPED_TRACE(showDiagonal ? "diagonal visible" : "diagonal hidden");
        HostScene scene;
        INode* node = addNode(scene, "square");
        addSquare(meshOf(node), 0, 0, showDiagonal);
        node->SetMtl(material(kRed));
        const Image picture = render(scene, ViewName::Front, 64, true);
        int outline = 0, inside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (picture.pixel(x, y) != kWireColour) continue;
                const bool nearBorder = x < 6 || y < 6 || x > 57 || y > 57;
                ++(nearBorder ? outline : inside);
            }
        EXPECT_GT(outline, 4 * 50);
        if (showDiagonal)
            EXPECT_GT(inside, 40);
        else
            EXPECT_EQ(inside, 0);
    }
}

TEST(RenderHostScene, ADiffuseBitmapIsSampledAtTheTextureVertices) {
    HostScene scene;
    INode* node = addNode(scene, "square");
    Mesh& mesh = meshOf(node);
    addSquare(mesh, 0, 0);
    // Texture vertices at the square's corners: (0, 0) bottom left to (1, 1) top right.
    mesh.setNumTVerts(4);
    mesh.setNumTVFaces(2);
    const UVVert uv[4] = {UVVert(0, 0, 0), UVVert(1, 0, 0), UVVert(1, 1, 0), UVVert(0, 1, 0)};
    for (int i = 0; i < 4; ++i) mesh.setTVert(i, uv[i]);
    mesh.tvFace[0].setTVerts(0, 1, 2);
    mesh.tvFace[1].setTVerts(0, 2, 3);
    StdMat* m = material({10, 20, 30});
    BitmapTex* bitmap = NewDefaultBitmapTex();
    bitmap->SetMapName("maps/four.png");
    m->SetSubTexmap(ID_DI, bitmap);
    node->SetMtl(m);

    Image four(2, 2);
    four.setPixel(0, 0, kRed);
    four.setPixel(1, 0, kGreen);
    four.setPixel(0, 1, kBlue);
    four.setPixel(1, 1, kWhite);
    std::vector<std::string> asked;
    const Image picture =
        render(scene, ViewName::Front, 64, false, [&](const std::string& name) -> const Image* {
            asked.push_back(name);
            return name == "maps/four.png" ? &four : nullptr;
        });
    EXPECT_EQ(asked, std::vector<std::string>{"maps/four.png"}) << "each map is looked up once";
    EXPECT_EQ(picture.pixel(16, 16), kRed);
    EXPECT_EQ(picture.pixel(48, 16), kGreen);
    EXPECT_EQ(picture.pixel(16, 48), kBlue);
    EXPECT_EQ(picture.pixel(48, 48), kWhite);

    // Without the image the face shows the missing-texture checker, squares of kCheckerPixels
    // fixed to the picture, not its diffuse colour.
    const Image missing =
        render(scene, ViewName::Front, 64, false, [](const std::string&) { return nullptr; });
    EXPECT_EQ(missing.pixel(16, 16), kMissingTextureColour);
    EXPECT_EQ(missing.pixel(16 + kCheckerPixels, 16), kMissingTextureDark);
    EXPECT_EQ(missing.pixel(16 + kCheckerPixels, 16 + kCheckerPixels), kMissingTextureColour);
}

TEST(RenderHostScene, NothingToDrawWithoutTriangles) {
    HostScene scene;
    RenderSettings settings;
    Image picture(3, 3);
    EXPECT_FALSE(renderHostScene(scene, settings, {}, picture));
    addNode(scene, "empty mesh");
    scene.CreateNode("helper")->SetObjectRef(new DummyObject());
    EXPECT_FALSE(renderHostScene(scene, settings, {}, picture));
    EXPECT_EQ(picture.width(), 3) << "the picture is left as it was";
}

TEST(RenderHostScene, AnObjectThatConvertsToAMeshIsDrawnThroughATemporaryCopy) {
    HostScene scene;
    GeneratedMeshObject* generated = new GeneratedMeshObject();
    addSquare(generated->mesh, 0, 0);
    INode* node = scene.CreateNode("generated");
    node->SetObjectRef(generated);
    node->SetMtl(material(kGreen));
    const int live = TriObject::LiveCount();
    const Image picture = render(scene, ViewName::Front);
    EXPECT_EQ(picture.pixel(32, 32), kGreen);
    EXPECT_EQ(TriObject::LiveCount(), live) << "the temporary triangle object is released";
}

}  // namespace
