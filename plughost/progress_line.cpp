#include "plughost/progress_line.h"

#include <cstdio>

namespace {

// Work shorter than this shows no line; the line is redrawn this often.
constexpr std::chrono::milliseconds kQuietTime{500};
constexpr std::chrono::milliseconds kRedrawInterval{200};

}  // namespace

ProgressLine::ProgressLine(bool enabled) : enabled_(enabled) {}

ProgressLine::~ProgressLine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (redraw_.joinable()) redraw_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    erase();
}

void ProgressLine::show(const std::string& task, const std::string& stage, int percent) {
    if (!enabled_) return;
    std::string text = task;
    if (!stage.empty()) text += ": " + stage;
    if (percent >= 0) text += " " + std::to_string(percent) + "%";
    set(text);
}

void ProgressLine::showCount(int done, int total) {
    if (!enabled_) return;
    set("converted " + std::to_string(done) + " of " + std::to_string(total) + " files");
}

void ProgressLine::clear() {
    if (!enabled_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    text_.clear();
    erase();
}

void ProgressLine::set(std::string text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        text_ = std::move(text);
        if (!redraw_.joinable()) redraw_ = std::thread([this] { redrawEvery(); });
    }
    wake_.notify_all();
}

void ProgressLine::redrawEvery() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        draw();
        wake_.wait_for(lock, kRedrawInterval);
    }
}

void ProgressLine::draw() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (text_.empty() || elapsed < kQuietTime) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " (%.1f s)",
                  std::chrono::duration_cast<std::chrono::duration<double>>(elapsed).count());
    std::string line = text_ + seconds;
    // Over the previous line: blanks cover what the new one does not.
    const std::size_t length = line.size();
    if (length < shownLength_) line.append(shownLength_ - length, ' ');
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    shownLength_ = length;
}

void ProgressLine::erase() {
    if (shownLength_ == 0) return;
    std::fprintf(stderr, "\r%s\r", std::string(shownLength_, ' ').c_str());
    std::fflush(stderr);
    shownLength_ = 0;
}
