#include "plughost/info_json.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "sdk/adj_edge_list.h"
#include "sdk/display_text.h"
#include "sdk/material.h"
#include "sdk/node_bounds.h"
#include "sdk/object.h"

using Json = nlohmann::ordered_json;

namespace {

// Numbers to the six significant digits the text report shows, so that both say the same (a float's
// full double expansion, 0.800000011920929, says more than the value holds).
double number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v) == 0.0 ? 0.0 : double(v));
    return std::strtod(text, nullptr);
}
Json triple(const Point3& p) { return Json::array({number(p.x), number(p.y), number(p.z)}); }
Json triple(const Color& c) { return Json::array({number(c.r), number(c.g), number(c.b)}); }
Json text(const char* s) { return displayText(s ? s : ""); }

Json meshJson(Mesh& mesh) {
    AdjEdgeList edges(mesh);
    int hidden = 0;
    for (const MEdge& e : edges.edges) hidden += e.Visible(mesh.faces) ? 0 : 1;
    std::set<int> ids;
    for (int f = 0; f < mesh.getNumFaces(); ++f) ids.insert(mesh.getFaceMtlIndex(f));
    return Json{{"vertices", mesh.getNumVerts()},
                {"faces", mesh.getNumFaces()},
                {"edges", edges.Count()},
                {"hiddenEdges", hidden},
                {"textureVertices", mesh.getNumTVerts()},
                {"vertexColours", mesh.getNumVertCol()},
                {"materialIds", ids}};
}

Json nodeJson(INode* node, std::vector<Mtl*>& materials) {
    Json json{{"name", text(node->GetName())}};
    INode* parent = node->GetParentNode();
    json["parent"] = parent && !parent->IsRootNode() ? text(parent->GetName()) : Json(nullptr);
    json["selected"] = node->Selected() != 0;
    const Matrix3 tm = node->GetNodeTM(0);
    json["position"] = triple(tm.GetTrans());
    json["axes"] = Json::array({triple(tm.GetRow(0)), triple(tm.GetRow(1)), triple(tm.GetRow(2))});
    Object* object = node->GetObjectRef();
    if (object && object->ClassID() == triObjectClassID)
        json["mesh"] = meshJson(static_cast<TriObject*>(object)->GetMesh());
    Point3 low, high;
    if (nodeWorldBox(node, low, high))
        json["box"] = Json{{"min", triple(low)}, {"max", triple(high)}};
    Mtl* material = node->GetMtl();
    json["material"] = material ? text(material->GetName()) : Json(nullptr);
    if (material && std::find(materials.begin(), materials.end(), material) == materials.end())
        materials.push_back(material);
    return json;
}

Json materialJson(Mtl* material) {
    Json json{{"name", text(material->GetName())}};
    const Class_ID id = material->ClassID();
    if (id == MULTI_CLASS_ID) {
        json["kind"] = "multi";
        Json slots = Json::array();
        for (int i = 0; i < material->NumSubMtls(); ++i) {
            Mtl* sub = material->GetSubMtl(i);
            if (!sub) continue;
            Json slot = materialJson(sub);
            slot["slot"] = i;
            slots.push_back(slot);
        }
        json["slots"] = slots;
        return json;
    }
    if (id != DMTL_CLASS_ID) {
        json["kind"] = "other";
        return json;
    }
    auto* standard = static_cast<StdMat*>(material);
    json["kind"] = "standard";
    json["diffuse"] = triple(standard->GetDiffuse());
    json["opacity"] = number(standard->GetOpacity());
    json["ambient"] = triple(standard->GetAmbient());
    json["specular"] = triple(standard->GetSpecular());
    Texmap* map = standard->GetSubTexmap(ID_DI);
    if (map && map->ClassID() == BMTEX_CLASS_ID) {
        auto* bitmap = static_cast<BitmapTex*>(map);
        StdUVGen* uv = bitmap->GetUVGen();
        json["diffuseMap"] = Json{{"file", text(bitmap->GetMapName())},
                                  {"tiling", {number(uv->GetUScl()), number(uv->GetVScl())}},
                                  {"offset", {number(uv->GetUOffs()), number(uv->GetVOffs())}},
                                  {"wrapFlags", uv->GetTextureTiling()}};
    }
    return json;
}

}  // namespace

void writeInfoJson(std::ostream& out, const ImportedFile& file, HostScene& scene,
                   const std::vector<SceneTexture>& textures, const SceneTotals& totals) {
    Json json;
    json["file"] = Json{{"path", displayText(file.path.c_str())},
                        {"format", file.format.empty() ? Json(nullptr) : Json(file.format)},
                        {"bytes", file.bytes},
                        {"importer", file.importer}};
    std::vector<Mtl*> materials;
    Json nodes = Json::array();
    for (INode* node : scene.NodesInOrder()) nodes.push_back(nodeJson(node, materials));
    json["nodes"] = nodes;
    Json materialList = Json::array();
    for (Mtl* material : materials) materialList.push_back(materialJson(material));
    json["materials"] = materialList;
    Json textureList = Json::array();
    for (const SceneTexture& texture : textures)
        textureList.push_back(Json{{"file", text(texture.mapName.c_str())},
                                   {"status", statusText(texture.location.status)},
                                   {"materials", texture.materials}});
    json["textures"] = textureList;
    json["totals"] = Json{{"nodes", totals.nodes},
                          {"vertices", totals.vertices},
                          {"faces", totals.faces},
                          {"materials", totals.materials},
                          {"textures", totals.textures}};
    out << json.dump(2) << "\n";
}
