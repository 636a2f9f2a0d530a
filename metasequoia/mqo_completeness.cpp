#include "metasequoia/mqo_completeness.h"

#include <utility>

namespace {

// 2120 as "2,120", as counts are read in messages.
std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

void MqoCompleteness::openChunk(std::string description, const char* entries, long long stated) {
    chunk_ = std::move(description);
    chunkCounts_ = entries != nullptr;
    if (chunkCounts_) openList(entries, stated);
}

void MqoCompleteness::closeChunk() {
    if (chunkCounts_) closeList();
    chunk_.clear();
    chunkCounts_ = false;
    list_.open = false;
}

void MqoCompleteness::openList(const char* entries, long long stated) {
    list_ = List{entries, stated, 0, true};
}

void MqoCompleteness::countEntry() {
    if (list_.open) ++list_.read;
}

void MqoCompleteness::closeList() {
    if (list_.open && list_.read < list_.stated)
        shortLists_.push_back(chunk_ + ": " + countText(list_));
    list_.open = false;
}

std::string MqoCompleteness::countText(const List& list) const {
    return grouped(list.read) + " of " + grouped(list.stated) + " " + list.entries + " read";
}

std::vector<std::string> MqoCompleteness::shortfalls() const {
    std::vector<std::string> found = shortLists_;
    const std::string where = " at line " + std::to_string(lines_);
    if (!chunk_.empty()) {
        std::string text = "document ends inside " + chunk_ + where;
        if (list_.open && list_.stated >= 0) text += ": " + countText(list_);
        found.push_back(text);
    } else if (!sawEof_) {
        found.push_back("document ends" + where + " without its \"Eof\" line");
    }
    return found;
}
