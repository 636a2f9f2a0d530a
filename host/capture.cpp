// The depth-first walk over the host's nodes and the conversion of the captured scene.
#include "host/capture.h"

#include <cstdint>
#include <vector>

#include "model/stage_progress.h"
#include "passes/axes.h"

namespace {

// The nodes of the tree under `root`, itself included.
std::uint64_t nodesUnder(INode* root) {
    std::uint64_t count = 0;
    std::vector<INode*> pending{root};
    while (!pending.empty()) {
        INode* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        ++count;
        for (int i = 0; i < node->NumberOfChildren(); ++i) pending.push_back(node->GetChildNode(i));
    }
    return count;
}

// Captures the tree under `root` in depth-first pre-order; children of a node that yields no
// object become roots. An explicit stack keeps deep hierarchies off the call stack. Each node below
// the root is a step of the capture stage.
void captureTree(Scene& scene, INode* root) {
    struct Pending {
        INode* node;
        int parent;
    };
    const std::uint64_t nodes = root ? nodesUnder(root) - 1 : 0;  // the root holds no object
    std::uint64_t captured = 0;
    std::vector<Pending> pending{{root, -1}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (!next.node) continue;
        const int index = captureNode(scene, next.node, next.parent);
        if (next.node != root) stage_progress::tell(++captured, nodes);
        // Pushed last to first so that children are taken in index order.
        for (int i = next.node->NumberOfChildren() - 1; i >= 0; --i)
            pending.push_back({next.node->GetChildNode(i), index});
    }
}

}  // namespace

bool captureScene(Scene& scene, Interface* host) {
    if (!host) return false;
    captureTree(scene, host->GetRootNode());
    // The host's z axis points up; the model's y does: a host point (x, y, z) becomes (x, z, -y).
    convertAxes(scene, AxisPosX, AxisNegZ, AxisPosY, AxisPosX, AxisPosY, AxisPosZ);
    convertHandedness(scene, 1, 1);
    // The host counts v from the bottom of the image, the model from the top.
    flipTextureCoordinates(scene, FlipV);
    return true;
}
