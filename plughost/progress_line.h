// One self-updating line on the terminal for long work: what is being done and how long it has
// taken. It appears only once the work has run for half a second, only when stderr is a terminal
// (never in a pipe or a file), and goes away when the work is over.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/host_scene.h"

class ProgressLine : public ProgressDisplay {
  public:
    // `enabled` false: the line never shows (--quiet, stderr not a terminal).
    explicit ProgressLine(bool enabled);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // What a plug-in reports through the host.
    void show(const std::string& task, const std::string& stage, int percent) override;
    void hide() override { clear(); }
    // A batch: `done` of `total` files converted.
    void showCount(int done, int total);
    // Takes the line away until the next report, so that other lines can be written.
    void clear();

  private:
    void set(std::string text);
    void redrawEvery();  // the thread that keeps the elapsed time current
    void draw();         // with the mutex held
    void erase();

    const bool enabled_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string text_;             // "" while nothing is to be shown
    std::size_t shownLength_ = 0;  // of the line on the terminal, 0 when none is
    bool stopping_ = false;
    std::thread redraw_;
};

// Whether the process's standard error is a terminal (a console on Windows).
bool stderrIsTerminal();
