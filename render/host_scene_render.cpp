#include "render/host_scene_render.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "render/canvas.h"
#include "render/shading.h"
#include "sdk/material.h"
#include "sdk/object.h"

namespace {

// Share of each side of the picture left free around the scene.
constexpr float kMargin = 0.05f;
// Edges show when they lie within this many pixels' worth of depth of the surface drawn there.
constexpr float kWireDepthPixels = 2.0f;
// Back sides are drawn this many pixels' worth of depth further away than they are, so that of two
// faces on the same corners facing opposite ways the one facing the viewer shows everywhere (at
// equal depth the rounding of each pixel would pick either, a salt-and-pepper mix).
constexpr float kBackSideDepthPixels = 0.05f;

// A node's triangle mesh with its world placement and material. A node whose object is not a
// triangle object but converts to one gets a temporary copy, released with this.
class NodeMesh {
  public:
    // Null when the node's object does not convert to a triangle mesh or the mesh has no faces.
    static std::unique_ptr<NodeMesh> of(INode* node) {
        Object* evaluated = node->EvalWorldState(0, TRUE).obj;
        if (!evaluated || !evaluated->CanConvertToType(triObjectClassID)) return nullptr;
        std::unique_ptr<NodeMesh> drawn(
            new NodeMesh(node, evaluated, evaluated->ConvertToType(0, triObjectClassID)));
        if (!drawn->converted_ || drawn->mesh().getNumFaces() == 0) return nullptr;
        return drawn;
    }
    ~NodeMesh() {
        if (converted_ && converted_ != evaluated_) converted_->DeleteMe();
    }
    NodeMesh(const NodeMesh&) = delete;
    NodeMesh& operator=(const NodeMesh&) = delete;

    Mesh& mesh() const { return static_cast<TriObject*>(converted_)->GetMesh(); }
    const Matrix3& toWorld() const { return toWorld_; }
    Mtl* material() const { return material_; }

  private:
    NodeMesh(INode* node, Object* evaluated, Object* converted)
        : evaluated_(evaluated),
          converted_(converted),
          toWorld_(node->GetNodeTM(0)),
          material_(node->GetMtl()) {}

    Object* evaluated_;
    Object* converted_;
    Matrix3 toWorld_;
    Mtl* material_;
};

// How the faces of one material id look before they are lit.
struct SurfaceLook {
    Rgb colour = kNoMaterialColour;
    const Image* texture = nullptr;
    bool missingTexture = false;  // the material names an image that is not there to draw
    TextureWrap wrapU = TextureWrap::Repeat, wrapV = TextureWrap::Repeat;
};

std::uint8_t channel(float value) {
    return std::uint8_t(std::min(255.0f, std::max(0.0f, value * 255.0f + 0.5f)));
}

TextureWrap wrapOf(int tiling, int wrapFlag, int mirrorFlag) {
    if (tiling & mirrorFlag) return TextureWrap::Mirror;
    return (tiling & wrapFlag) ? TextureWrap::Repeat : TextureWrap::Clamp;
}

// A multi-material gives the sub-material of the id (ids beyond its slots wrap round, as in the
// host); any other material applies to every id.
SurfaceLook lookOf(Mtl* material, MtlID id, const TextureLookup& textures) {
    SurfaceLook look;
    if (material && material->ClassID() == MULTI_CLASS_ID)
        material =
            material->NumSubMtls() > 0 ? material->GetSubMtl(id % material->NumSubMtls()) : nullptr;
    if (!material) return look;
    const Color diffuse = material->GetDiffuse();
    look.colour = {channel(diffuse.r), channel(diffuse.g), channel(diffuse.b)};
    if (material->ClassID() != DMTL_CLASS_ID || !static_cast<StdMat*>(material)->MapEnabled(ID_DI))
        return look;
    Texmap* map = material->GetSubTexmap(ID_DI);
    if (!map || map->ClassID() != BMTEX_CLASS_ID || !textures) return look;
    BitmapTex* bitmap = static_cast<BitmapTex*>(map);
    look.texture = textures(bitmap->GetMapName());
    look.missingTexture = !look.texture;
    const int tiling = bitmap->GetUVGen()->GetTextureTiling();
    look.wrapU = wrapOf(tiling, U_WRAP, U_MIRROR);
    look.wrapV = wrapOf(tiling, V_WRAP, V_MIRROR);
    return look;
}

// The looks of one node's material ids, worked out once per id.
class SurfaceLooks {
  public:
    SurfaceLooks(Mtl* material, const TextureLookup& textures)
        : material_(material), textures_(textures) {}
    const SurfaceLook& of(MtlID id) {
        auto known = byId_.find(id);
        if (known == byId_.end()) known = byId_.emplace(id, lookOf(material_, id, textures_)).first;
        return known->second;
    }

  private:
    Mtl* material_;
    const TextureLookup& textures_;
    std::map<MtlID, SurfaceLook> byId_;
};

bool namesVertices(const Face& face, std::size_t vertexCount) {
    return face.v[0] < vertexCount && face.v[1] < vertexCount && face.v[2] < vertexCount;
}

// Texture vertex indices of face f when the mesh has a texture face for it naming real vertices.
const TVFace* textureFace(const Mesh& mesh, std::size_t f) {
    if (mesh.tvFace.size() != mesh.faces.size()) return nullptr;
    const TVFace& t = mesh.tvFace[f];
    const std::size_t count = mesh.tVerts.size();
    return t.t[0] < count && t.t[1] < count && t.t[2] < count ? &t : nullptr;
}

std::vector<Vec3f> worldPoints(const NodeMesh& node) {
    std::vector<Vec3f> points;
    points.reserve(node.mesh().verts.size());
    for (const Point3& v : node.mesh().verts) {
        const Point3 w = v * node.toWorld();
        points.push_back({w.x, w.y, w.z});
    }
    return points;
}

std::vector<ScreenVertex> screenPoints(const std::vector<Vec3f>& world,
                                       const Projection& projection) {
    std::vector<ScreenVertex> screen(world.size());
    for (std::size_t i = 0; i < world.size(); ++i) {
        const Vec3f s = projection.toScreen(world[i]);
        screen[i].x = s.x;
        screen[i].y = s.y;
        screen[i].depth = s.z;
    }
    return screen;
}

void drawFaces(Canvas& canvas, const NodeMesh& node, const std::vector<Vec3f>& world,
               const std::vector<ScreenVertex>& screen, const ViewAxes& axes, float backSideOffset,
               const TextureLookup& textures) {
    const Mesh& mesh = node.mesh();
    SurfaceLooks looks(node.material(), textures);
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const Face& face = mesh.faces[f];
        if (!namesVertices(face, world.size())) continue;
        const SurfaceLook& look = looks.of(face.getMatID());
        Paint paint;
        paint.colour = look.colour;
        paint.missingTexture = look.missingTexture;
        const FlatShade shade =
            flatShade(world[face.v[0]], world[face.v[1]], world[face.v[2]], axes);
        paint.light = shade.light;
        if (shade.backSide) paint.depthOffset = backSideOffset;
        ScreenVertex corners[3] = {screen[face.v[0]], screen[face.v[1]], screen[face.v[2]]};
        if (look.texture) {
            if (const TVFace* t = textureFace(mesh, f)) {
                paint.texture = look.texture;
                paint.wrapU = look.wrapU;
                paint.wrapV = look.wrapV;
                for (int i = 0; i < 3; ++i) {
                    corners[i].u = mesh.tVerts[t->t[i]].x;
                    corners[i].v = mesh.tVerts[t->t[i]].y;
                }
            }
        }
        canvas.fillTriangle(corners[0], corners[1], corners[2], paint);
    }
}

void drawVisibleEdges(Canvas& canvas, const Mesh& mesh, const std::vector<ScreenVertex>& screen,
                      float tolerance) {
    for (const Face& face : mesh.faces) {
        if (!namesVertices(face, screen.size())) continue;
        for (int e = 0; e < 3; ++e)
            if (face.getEdgeVis(e))
                canvas.drawLine(screen[face.v[e]], screen[face.v[(e + 1) % 3]], kWireColour,
                                tolerance);
    }
}

}  // namespace

bool renderHostScene(HostScene& scene, const RenderSettings& settings,
                     const TextureLookup& textures, Image& picture) {
    std::vector<std::unique_ptr<NodeMesh>> nodes;
    for (INode* node : scene.NodesInOrder())
        if (auto drawn = NodeMesh::of(node)) nodes.push_back(std::move(drawn));

    const ViewAxes axes = viewAxes(settings.view);
    ViewExtent extent(axes);
    std::vector<std::vector<Vec3f>> world;
    for (const auto& node : nodes) {
        world.push_back(worldPoints(*node));
        for (const Face& face : node->mesh().faces)
            if (namesVertices(face, world.back().size()))
                for (DWORD v : face.v) extent.include(world.back()[v]);
    }
    if (extent.empty()) return false;

    const Projection projection(extent, settings.width, settings.height, kMargin);
    Canvas canvas(settings.width, settings.height, kBackground);
    std::vector<std::vector<ScreenVertex>> screen;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        screen.push_back(screenPoints(world[i], projection));
        drawFaces(canvas, *nodes[i], world[i], screen.back(), axes,
                  kBackSideDepthPixels / projection.scale(), textures);
    }
    // Edges go over all faces, so that a later node's faces do not cover an earlier node's edges.
    if (settings.wire)
        for (std::size_t i = 0; i < nodes.size(); ++i)
            drawVisibleEdges(canvas, nodes[i]->mesh(), screen[i],
                             kWireDepthPixels / projection.scale());
    picture = canvas.takeImage();
    return true;
}
