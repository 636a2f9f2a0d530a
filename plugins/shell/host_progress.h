// The stages of one export or import on the host's progress bar: shown from construction to
// destruction (every return path of a driver), one title per stage.
#pragma once

#include "sdk/plugin_api.h"

class HostProgress {
  public:
    HostProgress(Interface* host, const char* task) : host_(host) {
        if (host_) host_->ProgressStart(task, FALSE);
    }
    ~HostProgress() {
        if (host_) host_->ProgressEnd();
    }
    HostProgress(const HostProgress&) = delete;
    HostProgress& operator=(const HostProgress&) = delete;

    // The work has reached `stage`; the stages tell no percentage.
    void stage(const char* title) {
        if (host_) host_->ProgressUpdate(0, FALSE, title);
    }

  private:
    Interface* host_;
};
