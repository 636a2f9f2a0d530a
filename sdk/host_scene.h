// The stand-in host: an in-memory scene with a root node, that code can fill (to export from
// it) and inspect (after an import), and the host interfaces plug-ins are called with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/interface.h"

// Where a host shows the progress that plug-ins report (plughost: one line on the terminal).
class ProgressDisplay {
  public:
    virtual ~ProgressDisplay() = default;
    // The work `task` is at `stage` ("" before the first stage), `percent` done (-1: not told).
    virtual void show(const std::string& task, const std::string& stage, int percent) = 0;
    // The work is over: whatever shows it goes away.
    virtual void hide() = 0;
};

class HostScene : public Interface {
  public:
    HostScene();
    ~HostScene() override;
    HostScene(const HostScene&) = delete;
    HostScene& operator=(const HostScene&) = delete;

    // A new node named `name` placed as the last child of `parent` (the root when null).
    INode* CreateNode(const char* name, INode* parent = nullptr);
    // A new node outside the tree (as an importer's node before it is added).
    INode* CreateDetachedNode(const char* name);
    // Every node reachable from the root, root excluded, in depth-first pre-order.
    std::vector<INode*> NodesInOrder();
    // First node of that name in depth-first pre-order, or null.
    INode* FindNode(const char* name);

    TimeValue GetTime() override { return time_; }
    void SetTime(TimeValue t) { time_ = t; }
    void RedrawViews(TimeValue t, DWORD vpFlags = REDRAW_NORMAL,
                     ReferenceTarget* change = nullptr) override;
    INode* GetRootNode() override { return root_; }
    void ActivateTexture(MtlBase* map, Mtl* mtl, int subNum = -1) override;
    // Only the plug-in configuration folder is kept; it is "" until set, so that plug-ins run with
    // their own defaults in a host that was given none.
    const char* GetDir(int which) override {
        return which == APP_PLUGCFG_DIR ? pluginConfigFolder_.c_str() : "";
    }
    void SetPluginConfigFolder(const std::string& folder) { pluginConfigFolder_ = folder; }
    // The progress a plug-in reports goes to `display` (null, the default: nowhere).
    BOOL ProgressStart(const char* title, BOOL displayBar) override;
    void ProgressUpdate(int percent, BOOL showPercent = TRUE, const char* title = nullptr) override;
    void ProgressEnd() override;
    void SetProgressDisplay(ProgressDisplay* display) { progressDisplay_ = display; }
    // What plug-ins logged, kept for the caller to show.
    LogSys* Log() override { return &log_; }
    HostLog& PluginLog() { return log_; }

    // What plug-ins asked of the host, for callers to verify.
    int RedrawCount() const { return redrawCount_; }
    TimeValue LastRedrawTime() const { return lastRedrawTime_; }
    DWORD LastRedrawFlags() const { return lastRedrawFlags_; }
    int TextureActivationCount() const { return textureActivations_; }

  private:
    std::vector<std::unique_ptr<INode>> nodes_;  // every node ever made; links are raw pointers
    INode* root_ = nullptr;
    TimeValue time_ = 0;
    int redrawCount_ = 0;
    TimeValue lastRedrawTime_ = 0;
    DWORD lastRedrawFlags_ = 0;
    int textureActivations_ = 0;
    std::string pluginConfigFolder_;
    ProgressDisplay* progressDisplay_ = nullptr;
    std::string progressTask_, progressStage_;
    HostLog log_;
};

// The import interface of one import into a HostScene.
class HostImport : public ImpInterface {
  public:
    explicit HostImport(HostScene& scene) : scene_(scene) {}

    ImpNode* CreateNode() override;
    void AddNodeToScene(ImpNode* node) override;
    void RedrawViews() override { ++redrawCount_; }
    TimeValue GetTime() override { return scene_.GetTime(); }

    int RedrawCount() const { return redrawCount_; }
    // Test hook: after `successes` more nodes, CreateNode returns null; -1 (default) never fails.
    void FailCreateNodeAfter(int successes) { nodesBeforeFailure_ = successes; }

  private:
    HostScene& scene_;
    std::vector<std::unique_ptr<ImpNode>> importNodes_;
    int redrawCount_ = 0;
    int nodesBeforeFailure_ = -1;
};
