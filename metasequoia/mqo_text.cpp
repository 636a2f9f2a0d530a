#include "metasequoia/mqo_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "model/paths.h"
#include "model/stage_progress.h"

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

int stateAt(std::string_view text, std::size_t i, int previousState) {
    const unsigned char byte = byteAt(text, i);
    // Below 0x81 no byte can lead a pair: the common single-byte case needs no further look.
    if (byte < 0x81 && previousState != DbcsLead) return DbcsSingle;
    return dbcsByteState(byte, byteAt(text, i + 1), previousState);
}

// True when no byte of the text has its high bit set, tested eight bytes at a time.
bool isSingleByteText(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

// Walks the byte states of a text from its start; stateBefore(p) is the state of byte p - 1.
class StateWalker {
  public:
    explicit StateWalker(std::string_view text) : text_(text) {}

    int stateBefore(std::size_t p) {
        while (next_ < p) {
            state_ = stateAt(text_, next_, state_);
            ++next_;
        }
        return state_;
    }

  private:
    std::string_view text_;
    std::size_t next_ = 0;  // bytes before next_ have been walked
    int state_ = DbcsSingle;
};

// First position at or after `start` where the bytes of `pattern` occur. Candidates are found by
// the pattern's first byte that is not a blank, since blanks are the commonest bytes of a line.
std::size_t findBytes(std::string_view text, std::string_view pattern, std::size_t start) {
    if (text.size() < pattern.size() || start > text.size() - pattern.size())
        return std::string_view::npos;
    std::size_t anchor = 0;
    while (anchor + 1 < pattern.size() && pattern[anchor] == ' ') ++anchor;
    const std::size_t lastStart = text.size() - pattern.size();
    for (std::size_t from = start; from <= lastStart;) {
        const void* hit =
            std::memchr(text.data() + from + anchor, pattern[anchor], lastStart - from + 1);
        if (!hit) break;
        const std::size_t p =
            static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) - anchor;
        if (std::memcmp(text.data() + p, pattern.data(), pattern.size()) == 0) return p;
        from = p + 1;
    }
    return std::string_view::npos;
}

// A pattern of single-byte characters matches at p exactly when the bytes agree and text byte p is
// not the trail byte of a double-byte character: the bytes after it are then single-byte too. When
// no byte before p has its high bit set, byte p cannot be a trail byte.
std::ptrdiff_t findSingleBytePattern(std::string_view text, std::string_view pattern,
                                     std::size_t start) {
    std::size_t p = findBytes(text, pattern, start);
    if (p == std::string_view::npos) return -1;
    if (isSingleByteText(text.substr(0, p))) return static_cast<std::ptrdiff_t>(p);
    StateWalker walker(text);
    while (p != std::string_view::npos) {
        if (stateAt(text, p, walker.stateBefore(p)) == DbcsSingle)
            return static_cast<std::ptrdiff_t>(p);
        p = findBytes(text, pattern, p + 1);
    }
    return -1;
}

std::ptrdiff_t findAnyPattern(std::string_view text, std::string_view pattern, std::size_t start) {
    StateWalker walker(text);
    for (std::size_t p = start; p + pattern.size() <= text.size(); ++p) {
        int textState = walker.stateBefore(p);
        int patternState = DbcsSingle;
        std::size_t i = 0;
        for (; i < pattern.size(); ++i) {
            textState = stateAt(text, p + i, textState);
            patternState = stateAt(pattern, i, patternState);
            if (text[p + i] != pattern[i] || textState != patternState) break;
        }
        if (i == pattern.size()) return static_cast<std::ptrdiff_t>(p);
    }
    return -1;
}

}  // namespace

bool MqoInput::readMore(std::size_t wanted) {
    if (!file_) return false;
    // Keep what is not read yet at the front, then fill the rest of the block.
    const std::size_t kept = size_ - position_;
    if (kept > 0 && position_ > 0) std::memmove(block_.data(), block_.data() + position_, kept);
    start_ += position_;
    position_ = 0;
    size_ = kept;
    std::size_t capacity = std::max({block_.size(), blockSize_, wanted});
    // A line longer than half the block doubles it, so that a long line takes few reads.
    if (kept > capacity / 2) capacity *= 2;
    if (block_.size() < capacity) block_.resize(capacity);
    data_ = block_.data();
    const std::size_t got = std::fread(block_.data() + size_, 1, block_.size() - size_, file_);
    size_ += got;
    if (got == 0) {
        if (std::ferror(file_)) error_ = errno ? errno : EIO;
        file_ = nullptr;
        length_ =
            start_ + size_;  // the real end, should the file have changed since it was measured
        return false;
    }
    length_ = std::max(length_, start_ + size_);
    // Each block read from the file is a step of the reading stage.
    stage_progress::tell(start_ + size_, length_);
    return true;
}

const char* MqoInput::takeBytes(std::size_t n) {
    while (size_ - position_ < n) {
        if (!readMore(n)) return nullptr;
    }
    const char* bytes = data_ + position_;
    position_ += n;
    return bytes;
}

int MqoInput::readLine(std::string& line) {
    std::string_view view;
    const int result = readLine(view, line);
    if (view.data() != line.data()) line.assign(view);
    return result;
}

int MqoInput::readLine(std::string_view& line, std::string& storage) {
    line = std::string_view();
    std::size_t searched = 0;  // bytes after the read position known to hold no line feed
    const void* feed = nullptr;
    for (;;) {
        const std::size_t unsearched = size_ - position_ - searched;
        feed = unsearched ? std::memchr(data_ + position_ + searched, '\n', unsearched) : nullptr;
        if (feed) break;
        searched = size_ - position_;
        if (!readMore(searched + 1)) break;
    }
    const char* begin = data_ + position_;
    const std::size_t available = size_ - position_;
    if (!feed && available == 0) return -1;
    const std::size_t length =
        feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : available;
    position_ += feed ? length + 1 : length;
    line = std::string_view(begin, length);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF
    if (std::memchr(line.data(), '\r', line.size())) {
        storage.assign(begin, length);
        storage.erase(std::remove(storage.begin(), storage.end(), '\r'), storage.end());
        line = storage;
    }
    return 0;
}

int readTextLine(MqoInput& input, std::string& line) { return input.readLine(line); }

int dbcsByteState(unsigned char byte, unsigned char nextByte, int previousState) {
    if (byte == 0) return DbcsSingle;
    if (previousState == DbcsLead) return DbcsTrail;
    return isLeadByte(byte) && isTrailByte(nextByte) ? DbcsLead : DbcsSingle;
}

std::ptrdiff_t findText(std::string_view text, std::string_view pattern, std::ptrdiff_t start) {
    if (pattern.empty()) return -1;
    if (start < 0) start = 0;
    const std::size_t from = static_cast<std::size_t>(start);
    if (from >= text.size()) return -1;
    return isSingleByteText(pattern) ? findSingleBytePattern(text, pattern, from)
                                     : findAnyPattern(text, pattern, from);
}

void extractBetween(std::string& destination, std::string_view text, std::string_view open,
                    std::string_view close, std::ptrdiff_t start) {
    destination.clear();
    if (start < 0) start = 0;
    std::ptrdiff_t begin = start;
    if (!open.empty()) {
        const std::ptrdiff_t at = findText(text, open, start);
        if (at < 0) return;
        begin = at + static_cast<std::ptrdiff_t>(open.size());
    }
    if (begin > static_cast<std::ptrdiff_t>(text.size())) return;
    std::ptrdiff_t end = static_cast<std::ptrdiff_t>(text.size());
    if (!close.empty()) {
        end = findText(text, close, begin);
        if (end < 0) return;
    }
    destination.assign(
        text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

bool beginsWith(std::string_view text, std::string_view keyword) {
    if (keyword.empty() || text.substr(0, keyword.size()) != keyword) return false;
    // The states of the keyword's bytes depend on the byte after it, so that byte takes part.
    return findText(text.substr(0, keyword.size() + 1), keyword, 0) == 0;
}

bool containsText(std::string_view text, std::string_view pattern) {
    return findText(text, pattern, 0) >= 0;
}
