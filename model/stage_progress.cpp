#include "model/stage_progress.h"

namespace stage_progress {

namespace {

struct Listened {
    Listener listener = nullptr;
    void* context = nullptr;
    int percent = -1;  // told last in this stage; -1 before the stage's first report
};
thread_local Listened current;

}  // namespace

Listening::Listening(Listener listener, void* context)
    : previousListener_(current.listener),
      previousContext_(current.context),
      previousPercent_(current.percent) {
    current = {listener, context, -1};
}

Listening::~Listening() { current = {previousListener_, previousContext_, previousPercent_}; }

void beginStage() { current.percent = -1; }

void tell(std::uint64_t done, std::uint64_t total) {
    if (!current.listener || total == 0) return;
    const int percent = done >= total ? 100 : int(double(done) * 100.0 / double(total));
    if (percent == current.percent) return;
    current.percent = percent;
    current.listener(current.context, percent);
}

}  // namespace stage_progress
