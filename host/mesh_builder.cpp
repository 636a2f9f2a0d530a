// Builds a read scene into the host: conventions, materials, one node per object, hierarchy.
#include "host/mesh_builder.h"

#include <cstdint>

#include "host/host_mesh_fill.h"
#include "host/material_builder.h"
#include "model/stage_progress.h"
#include "passes/axes.h"
#include "passes/hierarchy.h"
#include "passes/import_cleanup.h"

namespace {

// Brings a scene from the readers' conventions into the host's. With `consume`, each object's
// corner colours are only cleared here; the consuming fill shares them once the points are freed.
void convertToHostConventions(Scene& scene, bool consume) {
    convertRotationOrder(scene, OrderXZY);
    // The model's y axis points up, the host's z: a model point (x, y, z) becomes (x, -z, y).
    remapAxes(scene, AxisPosX, AxisNegZ, AxisPosY);
    convertHandedness(scene, 1, 1);
    flipTextureCoordinates(scene, FlipV);
    if (consume) {
        for (int i = 0; i < scene.objectCount; ++i) clearCornerColorEntries(scene.objects[i]);
    } else {
        shareCornerColors(scene);
    }
    // The axis change exchanged y and z, which turned the angles of order XZY into angles of
    // order XYZ; only the label changes.
    for (int i = 0; i < scene.objectCount; ++i) scene.objects[i].rotationOrder = OrderXYZ;
    computeWorldTransforms(scene);
}

// Column c of the host matrix is column c of the model matrix; its fourth column is implied.
Matrix3 hostTransform(const Mat4& m) {
    Matrix3 tm;
    for (int c = 0; c < 3; ++c) tm.SetColumn(c, Point4(m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]));
    return tm;
}

// One triangle object in one new node; false when the host makes either of them not.
bool buildObject(SceneObject& object, ImpInterface* importer, MultiMtl* multi, int materialCount,
                 bool& multiAssigned, bool consume) {
    TriObject* triangles = CreateNewTriObject();
    if (!triangles) return false;
    ImpNode* node = importer->CreateNode();
    if (!node) {
        triangles->DeleteMe();
        return false;
    }
    node->Reference(triangles);
    // The node's placement is its world placement: attaching it to its parent later keeps it,
    // so a child lands where its parent chain puts it, not at its local offset from the origin.
    node->SetTransform(0, hostTransform(object.transform.worldMatrix));
    importer->AddNodeToScene(node);
    node->SetName(object.name ? object.name : "");
    importer->RedrawViews();
    INode* sceneNode = node->GetINode();
    if (sceneNode && multi) {
        sceneNode->SetMtl(multi);
        multiAssigned = true;
    }
    object.hostNode = sceneNode;
    if (consume)
        fillHostMeshConsuming(object, materialCount, triangles->GetMesh());
    else
        fillHostMesh(object, materialCount, triangles->GetMesh());
    return true;
}

// Attaches every node under its parent object's node, keeping its placement in the world.
void linkHierarchy(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) {
        const int parent = scene.objects[i].parent;
        if (parent < 0 || parent >= scene.objectCount || parent == i) continue;
        auto* parentNode = static_cast<INode*>(scene.objects[parent].hostNode);
        auto* childNode = static_cast<INode*>(scene.objects[i].hostNode);
        if (parentNode && childNode) parentNode->AttachChild(childNode, 1);
    }
}

int build(Scene& scene, ImpInterface* importer, Interface* host, bool consume) {
    if (!importer) return 0;
    convertToHostConventions(scene, consume);
    for (int i = 0; i < scene.objectCount; ++i) scene.objects[i].hostNode = nullptr;

    MultiMtl* multi = buildHostMaterials(scene, host);
    bool multiAssigned = false;
    bool complete = true;
    // The objects' polygons measure the stage: a polygon is built in about the same time in any
    // object.
    std::uint64_t polygons = 0, built = 0;
    for (int i = 0; i < scene.objectCount; ++i)
        polygons += std::uint64_t(scene.objects[i].polygonCount) + 1;
    for (int i = 0; i < scene.objectCount && complete; ++i) {
        built += std::uint64_t(scene.objects[i].polygonCount) + 1;
        complete = buildObject(scene.objects[i], importer, multi, scene.materialCount,
                               multiAssigned, consume);
        stage_progress::tell(built, polygons);
    }
    if (complete) linkHierarchy(scene);
    // A multi-material no node took would be left to nobody.
    if (multi && !multiAssigned) multi->DeleteMe();
    return complete ? 1 : 0;
}

}  // namespace

int buildHostScene(Scene& scene, ImpInterface* importer, Interface* host) {
    return build(scene, importer, host, false);
}

int buildHostSceneConsuming(Scene& scene, ImpInterface* importer, Interface* host) {
    return build(scene, importer, host, true);
}
