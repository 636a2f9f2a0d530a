// One host node captured as a scene object: its mesh (see capture_mesh.cpp), its materials and
// its placement.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

#include "host/capture.h"
#include "host/capture_node_steps.h"
#include "platform/platform.h"

namespace {

// The triangle object a conversion produced; a new one (not the node's own object) is the
// capture's to release once its mesh has been read.
class ConvertedObject {
  public:
    ConvertedObject(Object* evaluated, TimeValue t)
        : evaluated_(evaluated), converted_(evaluated->ConvertToType(t, triObjectClassID)) {}
    ~ConvertedObject() {
        if (converted_ && converted_ != evaluated_) converted_->DeleteMe();
    }
    ConvertedObject(const ConvertedObject&) = delete;
    ConvertedObject& operator=(const ConvertedObject&) = delete;

    // The mesh, or null when the conversion gave no triangle object.
    Mesh* mesh() const {
        if (!converted_ || converted_->ClassID() != triObjectClassID) return nullptr;
        return &static_cast<TriObject*>(converted_)->GetMesh();
    }

  private:
    Object* evaluated_;
    Object* converted_;
};

void announce(const SceneObject& object) {
    const std::string line = "[" + std::string(object.name ? object.name : "") + "]\n";
    OutputDebugStringA(line.c_str());
}

}  // namespace

int captureNode(Scene& scene, INode* node, int parent) {
    if (!node) return -1;
    if ((scene.exportFlags & SelectedOnly) && !node->Selected()) return -1;
    Object* evaluated = node->EvalWorldState(scene.time, TRUE).obj;
    if (!evaluated || !evaluated->CanConvertToType(triObjectClassID)) return -1;
    ConvertedObject converted(evaluated, scene.time);
    Mesh* mesh = converted.mesh();
    if (!mesh) return -1;

    const char* name = node->GetName();
    const int index = scene.addObject(name ? name : "");
    if (index < 0) return -1;
    SceneObject& object = scene.objects[index];
    object.parent = parent;
    announce(object);
    captureLocalTransform(object, node, scene.time, parent != -1);

    FaceMaterials materials(scene, node->GetMtl());
    captureMesh(object, *mesh, materials);
    return index;
}
