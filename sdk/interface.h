// What the host hands to plug-ins: its main interface, and for imports the import interface
// with the import nodes it creates; for exports an export interface.
#pragma once

#include "sdk/inode.h"
#include "sdk/log_sys.h"

// Redraw flags of Interface::RedrawViews.
constexpr DWORD REDRAW_BEGIN = 1u << 0;
constexpr DWORD REDRAW_INTERACTIVE = 1u << 1;
constexpr DWORD REDRAW_END = 1u << 2;
constexpr DWORD REDRAW_NORMAL = 1u << 3;

// Folders of Interface::GetDir. Plug-ins keep their settings files in the plug-in configuration
// folder, one file named after the plug-in.
constexpr int APP_PLUGCFG_DIR = 9;

class Interface {
  public:
    virtual ~Interface() = default;
    // The current host time.
    virtual TimeValue GetTime() = 0;
    // Redraws the views at time t; `change` names the item that changed (null: none).
    virtual void RedrawViews(TimeValue t, DWORD vpFlags = REDRAW_NORMAL,
                             ReferenceTarget* change = nullptr) = 0;
    virtual INode* GetRootNode() = 0;
    // Shows map `map` of material `mtl` in the viewports; subNum -1 means the material itself.
    virtual void ActivateTexture(MtlBase* map, Mtl* mtl, int subNum = -1) = 0;
    // One of the host's folders (APP_PLUGCFG_DIR, ...), without a trailing separator; "" when the
    // host has none of that kind.
    virtual const char* GetDir(int which) = 0;
    // The host's progress bar for long work: ProgressStart shows it titled `title` (with a bar
    // when `displayBar`), ProgressUpdate moves the bar to `percent` (shown as a number when
    // `showPercent`) and, when `title` is given, titles the current stage with it; ProgressEnd
    // takes it away. The calls cost next to nothing while the host shows no progress.
    virtual BOOL ProgressStart(const char* title, BOOL displayBar) = 0;
    virtual void ProgressUpdate(int percent, BOOL showPercent = TRUE,
                                const char* title = nullptr) = 0;
    virtual void ProgressEnd() = 0;
    // The host's log, where plug-ins leave warnings for the user.
    virtual LogSys* Log() = 0;
};

// A node under construction by an importer; it stands for one scene node.
class ImpNode {
  public:
    explicit ImpNode(INode* node) : node_(node) {}
    virtual ~ImpNode() = default;
    // Makes obj the node's object (the node holds it).
    virtual void Reference(Object* obj) { node_->SetObjectRef(obj); }
    virtual void SetTransform(TimeValue t, const Matrix3& tm) { node_->SetNodeTM(t, tm); }
    virtual void SetName(const char* name) { node_->SetName(name); }
    // The scene node behind this import node.
    virtual INode* GetINode() { return node_; }

  private:
    INode* node_;
};

class ImpInterface {
  public:
    virtual ~ImpInterface() = default;
    // A new import node, not yet in the scene; null when the host cannot make one. The host
    // keeps ownership of the import node.
    virtual ImpNode* CreateNode() = 0;
    // Puts the node into the scene under the root.
    virtual void AddNodeToScene(ImpNode* node) = 0;
    virtual void RedrawViews() = 0;
    virtual TimeValue GetTime() = 0;
};

// Handed to exporters; the scene is reached through Interface, so it carries nothing.
class ExpInterface {
  public:
    virtual ~ExpInterface() = default;
};
