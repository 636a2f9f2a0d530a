// A hierarchy 100,000 levels deep: world transforms stay right as nodes above move (the kept
// transforms are forgotten below them), nothing recurses, and the report stays linear in size.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "sdk/host_scene.h"
#include "sdk/host_scene_report.h"

namespace {

constexpr int deepLevels = 100000;

Matrix3 translation(float x, float y, float z) {
    Matrix3 m;
    m.SetTrans(Point3(x, y, z));
    return m;
}

// A chain of nodes, each one unit along x from its parent (set relative to the parent).
std::vector<INode*> buildChain(HostScene& scene, int levels) {
    std::vector<INode*> chain;
    INode* parent = nullptr;
    for (int i = 0; i < levels; ++i) {
        INode* node = scene.CreateNode("level", parent);
        node->SetNodeTM(0, translation(float(i + 1), 0, 0));  // world x = depth: one unit per level
        chain.push_back(node);
        parent = node;
    }
    return chain;
}

TEST(DeepHierarchy, WorldTransformsFollowEveryMoveAbove) {
    HostScene scene;
    std::vector<INode*> chain = buildChain(scene, deepLevels);
    INode* deepest = chain.back();
    EXPECT_EQ(deepest->GetNodeTM(0).GetTrans(), Point3(float(deepLevels), 0, 0));
    EXPECT_EQ(deepest->GetLocalTM().GetTrans(), Point3(1, 0, 0));

    // Moving the top node moves everything below it, though their transforms were kept.
    chain.front()->SetNodeTM(0, translation(1, 7, 0));
    EXPECT_EQ(deepest->GetNodeTM(0).GetTrans(), Point3(float(deepLevels), 7, 0));
    EXPECT_EQ(chain[500]->GetParentTM(0).GetTrans(), Point3(500, 7, 0));

    // A middle node taken out keeps its place in the world, and so does what hangs below it;
    // the part above no longer carries it.
    INode* middle = chain[deepLevels / 2];
    middle->Detach();
    EXPECT_EQ(deepest->GetNodeTM(0).GetTrans(), Point3(float(deepLevels), 7, 0));
    chain.front()->SetNodeTM(0, translation(1, 0, 0));
    EXPECT_EQ(deepest->GetNodeTM(0).GetTrans(), Point3(float(deepLevels), 7, 0));
    EXPECT_EQ(chain[deepLevels / 2 - 1]->GetNodeTM(0).GetTrans(),
              Point3(float(deepLevels / 2), 0, 0));

    // Attached keeping its local offset (its world place when taken out: x 50,001, y 7) under the
    // node at x 11, it and the 49,999 levels below it move 11 units along x.
    chain[10]->AttachChild(middle, 0);
    EXPECT_EQ(middle->GetNodeTM(0).GetTrans(), Point3(float(deepLevels / 2 + 1 + 11), 7, 0));
    EXPECT_EQ(deepest->GetNodeTM(0).GetTrans(), Point3(float(deepLevels + 11), 7, 0));
    // A node cannot take an ancestor of its own as a child.
    deepest->AttachChild(chain[10], 1);
    EXPECT_EQ(chain[10]->GetParentNode(), chain[9]);
}

TEST(DeepHierarchy, ChildrenStayInOrderAsSiblingsLeave) {
    HostScene scene;
    INode* parent = scene.CreateNode("parent");
    std::vector<INode*> children;
    for (int i = 0; i < 6; ++i) children.push_back(scene.CreateNode("child", parent));
    children[1]->Detach();
    children[4]->Detach();
    children[2]->AttachChild(children[1], 1);
    parent->AttachChild(children[4], 1);
    ASSERT_EQ(parent->NumberOfChildren(), 5);
    const std::vector<INode*> expected = {children[0], children[2], children[3], children[5],
                                          children[4]};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(parent->GetChildNode(i), expected[std::size_t(i)]) << i;
    EXPECT_EQ(children[2]->GetChildNode(0), children[1]);
    EXPECT_EQ(parent->GetChildNode(5), nullptr);
}

TEST(DeepHierarchy, TheReportPrintsEveryLevelWithBoundedIndentation) {
    HostScene scene;
    buildChain(scene, deepLevels);
    std::ostringstream out;
    PrintHostScene(scene, out);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("nodes: 100000\n", 0), 0u);
    EXPECT_NE(text.find("\"level\" (depth 100000)\n"), std::string::npos);
    EXPECT_NE(text.find("\"level\" (depth 33)\n"), std::string::npos);
    EXPECT_EQ(text.find("\"level\" (depth 32)\n"),
              std::string::npos);  // still shown by indentation
    // Three lines per node, none longer than the deepest indentation and its contents.
    EXPECT_LT(text.size(), std::size_t(deepLevels) * 3 * 160);
}

}  // namespace
