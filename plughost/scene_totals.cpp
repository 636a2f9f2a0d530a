#include "plughost/scene_totals.h"

#include <set>

#include "sdk/material.h"
#include "sdk/object.h"

namespace {

void addLeafMaterials(Mtl* material, std::set<Mtl*>& leaves, std::set<Mtl*>& seen) {
    if (!material || !seen.insert(material).second) return;
    if (material->ClassID() != MULTI_CLASS_ID) {
        leaves.insert(material);
        return;
    }
    for (int i = 0; i < material->NumSubMtls(); ++i)
        addLeafMaterials(material->GetSubMtl(i), leaves, seen);
}

}  // namespace

SceneTotals sceneTotals(HostScene& scene, const std::vector<SceneTexture>& textures) {
    SceneTotals totals;
    std::set<Mtl*> leaves, seen;
    for (INode* node : scene.NodesInOrder()) {
        ++totals.nodes;
        Object* object = node->GetObjectRef();
        if (object && object->ClassID() == triObjectClassID) {
            Mesh& mesh = static_cast<TriObject*>(object)->GetMesh();
            totals.vertices += mesh.getNumVerts();
            totals.faces += mesh.getNumFaces();
        }
        addLeafMaterials(node->GetMtl(), leaves, seen);
    }
    totals.materials = static_cast<long long>(leaves.size());
    totals.textures = static_cast<long long>(textures.size());
    return totals;
}
