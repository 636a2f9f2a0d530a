// How far the stage of a call has come, for the host's progress bar.
//
// The plug-in's driver listens for the length of one call; the readers, the builder, the capture
// and the writers tell how much of their stage is done at coarse steps (a chunk, a block of a
// document, an object, a node), so that telling costs nothing measurable whether or not anyone
// listens. The listener is the calling thread's own: a call runs on one thread.
#pragma once

#include <cstdint>

namespace stage_progress {

// Called with the stage's percentage each time it changes.
using Listener = void (*)(void* context, int percent);

// Listens on this thread while it exists; the listener before it listens again afterwards.
class Listening {
  public:
    Listening(Listener listener, void* context);
    ~Listening();
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

  private:
    Listener previousListener_;
    void* previousContext_;
    int previousPercent_;
};

// A new stage begins: its first report is passed on whatever it says.
void beginStage();
// `done` of `total` units of the current stage are done (nothing is told for a total of 0).
void tell(std::uint64_t done, std::uint64_t total);

}  // namespace stage_progress
