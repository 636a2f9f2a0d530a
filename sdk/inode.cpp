#include "sdk/inode.h"

INode::~INode() = default;

ObjectState INode::EvalWorldState(TimeValue, BOOL) {
    ObjectState state;
    state.obj = object_.get();
    return state;
}

// Walks up to the nearest node whose world transform is kept (or the top), then works the
// transforms out downwards, keeping each: no recursion, and each node's product is made once.
Matrix3 INode::GetNodeTM(TimeValue, Interval* valid) const {
    if (valid) *valid = Interval();
    if (isRoot_) return Matrix3();
    std::vector<const INode*> chain;
    const INode* top = this;
    for (; top && !top->worldKept_; top = top->parent_) chain.push_back(top);
    Matrix3 world = top ? top->world_ : Matrix3();
    for (auto n = chain.rbegin(); n != chain.rend(); ++n) {
        const INode* node = *n;
        world = node->isRoot_ ? Matrix3() : node->local_ * world;
        node->world_ = world;
        node->worldKept_ = true;
    }
    return world;
}

void INode::SetNodeTM(TimeValue t, const Matrix3& tm) {
    if (isRoot_) return;
    local_ = tm;
    if (parent_) {
        Matrix3 parentInverse = parent_->GetNodeTM(t);
        if (parentInverse.Invert()) local_ *= parentInverse;
    }
    invalidateWorld();
}

Matrix3 INode::GetParentTM(TimeValue t) const {
    return parent_ ? parent_->GetNodeTM(t) : Matrix3();
}

int INode::NumberOfChildren() const {
    compactChildren();
    return int(children_.size());
}

INode* INode::GetChildNode(int i) const {
    compactChildren();
    return i >= 0 && size_t(i) < children_.size() ? children_[size_t(i)] : nullptr;
}

void INode::AttachChild(INode* child, int keepTM) {
    if (!child || child->isRoot_) return;
    // Only a node with children can be an ancestor of this one; a leaf needs no walk up.
    if (child == this) return;
    if (!child->children_.empty())
        for (const INode* n = this; n; n = n->parent_)
            if (n == child) return;
    Matrix3 world = child->GetNodeTM(0);
    child->unlinkFromParent();
    child->parent_ = this;
    child->indexInParent_ = children_.size();
    children_.push_back(child);
    child->invalidateWorld();
    if (keepTM) child->SetNodeTM(0, world);
}

void INode::Detach() {
    Matrix3 world = GetNodeTM(0);
    unlinkFromParent();
    if (!isRoot_) local_ = world;
    invalidateWorld();
}

void INode::unlinkFromParent() {
    if (!parent_) return;
    std::vector<INode*>& siblings = parent_->children_;
    if (indexInParent_ >= siblings.size() || siblings[indexInParent_] != this)
        parent_->compactChildren();
    siblings[indexInParent_] = nullptr;
    ++parent_->childGaps_;
    parent_ = nullptr;
}

void INode::invalidateWorld() {
    // A node whose transform is not kept has none kept below it, so the walk stops there.
    if (!worldKept_) return;
    std::vector<INode*> pending{this};
    while (!pending.empty()) {
        INode* node = pending.back();
        pending.pop_back();
        if (!node->worldKept_) continue;
        node->worldKept_ = false;
        for (INode* child : node->children_)
            if (child) pending.push_back(child);
    }
}

void INode::compactChildren() const {
    if (childGaps_ == 0) return;
    std::size_t kept = 0;
    for (INode* child : children_) {
        if (!child) continue;
        child->indexInParent_ = kept;
        children_[kept++] = child;
    }
    children_.resize(kept);
    childGaps_ = 0;
}
