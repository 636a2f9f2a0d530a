// The stages of one export or import on the host's progress bar: shown from construction to
// destruction (every return path of a driver), one title per stage, with the percentage of the
// stage the readers, the builder, the capture and the writers tell.
#pragma once

#include "model/stage_progress.h"
#include "sdk/plugin_api.h"

class HostProgress {
  public:
    HostProgress(Interface* host, const char* task) : host_(host), listening_(told, this) {
        if (host_) host_->ProgressStart(task, FALSE);
    }
    ~HostProgress() {
        if (host_) host_->ProgressEnd();
    }
    HostProgress(const HostProgress&) = delete;
    HostProgress& operator=(const HostProgress&) = delete;

    // The work has reached `stage`; its percentage follows as the stage tells it.
    void stage(const char* title) {
        title_ = title;
        stage_progress::beginStage();
        if (host_) host_->ProgressUpdate(0, FALSE, title_);
    }

  private:
    static void told(void* context, int percent) {
        const HostProgress* progress = static_cast<const HostProgress*>(context);
        if (progress->host_) progress->host_->ProgressUpdate(percent, TRUE, progress->title_);
    }

    Interface* host_;
    const char* title_ = nullptr;
    stage_progress::Listening listening_;
};
