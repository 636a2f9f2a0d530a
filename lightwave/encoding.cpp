#include "lightwave/encoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

std::uint16_t getU2(const std::uint8_t* in) { return std::uint16_t((in[0] << 8) | in[1]); }

std::uint32_t getU4(const std::uint8_t* in) {
    return (std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) |
           (std::uint32_t(in[2]) << 8) | std::uint32_t(in[3]);
}

// Floats travel in files as the 32 bits of IEEE 754 single precision, copied bit for bit.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559,
              "float is not IEEE 754 single precision");
float floatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// ---- ByteBuffer ------------------------------------------------------------------------------

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ok_(other.ok_) {
    if (other.size() > 0) {
        growTo(other.size());
        std::memcpy(block_, other.data(), other.size());
        end_ = other.size();
    }
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : block_(other.block_), end_(other.end_), capacity_(other.capacity_), ok_(other.ok_) {
    other.block_ = nullptr;
    other.end_ = other.capacity_ = 0;
    other.ok_ = true;
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this == &other) return *this;
    clear();
    append(other.data(), other.size());
    ok_ = other.ok_;
    return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this == &other) return *this;
    std::free(block_);
    block_ = other.block_;
    end_ = other.end_;
    capacity_ = other.capacity_;
    ok_ = other.ok_;
    other.block_ = nullptr;
    other.end_ = other.capacity_ = 0;
    other.ok_ = true;
    return *this;
}

ByteBuffer::~ByteBuffer() { std::free(block_); }

void ByteBuffer::clear() {
    end_ = 0;
    ok_ = true;
}

void ByteBuffer::release() {
    std::free(block_);
    block_ = nullptr;
    end_ = capacity_ = 0;
    ok_ = true;
}

void ByteBuffer::reserve(std::size_t n) {
    if (n > capacity_) growTo(n);
}

void ByteBuffer::grow(std::size_t count) {
    if (end_ >= DrainSize && drain() && count <= capacity_ - end_) return;
    if (count > std::numeric_limits<std::size_t>::max() - end_) throw std::bad_alloc();
    growTo(std::max(end_ + count, std::max<std::size_t>(2 * capacity_, 256)));
}

void ByteBuffer::growTo(std::size_t capacity) {
    // realloc keeps the bytes; a large block is moved by remapping its pages, not by copying them.
    void* grown = std::realloc(block_, capacity);
    if (!grown) throw std::bad_alloc();
    block_ = static_cast<std::uint8_t*>(grown);
    capacity_ = capacity;
}

void ByteBuffer::appendS0(const char* text) {
    const std::size_t length = text ? std::strlen(text) : 0;
    append(text, length);
    const std::uint8_t zeros[2] = {0, 0};
    append(zeros, s0Size(length) - length);
}

void ByteBuffer::appendSubChunkHeader(const char* id, std::size_t length) {
    if (length > 0xFFFF) {
        fail();
        return;
    }
    appendId4(id);
    appendU2(int(length));
}

// ---- ChunkWriter -----------------------------------------------------------------------------

bool ChunkWriter::beginInFile(const char* id, std::FILE* out) {
    clear();
    enclosing = nullptr;
    file = out;
    return std::fwrite(id, 1, 4, out) == 4;
}

void ChunkWriter::beginInChunk(const char* id, ByteBuffer& outer) {
    clear();
    file = nullptr;
    enclosing = &outer;
    outer.appendId4(id);
}

bool ChunkWriter::end() {
    const bool good = ok() && size() <= 0xFFFFFFFFu;
    std::uint8_t length[4];
    putU4(length, std::uint32_t(size()));
    bool written = good;
    if (enclosing) {
        if (good) {
            enclosing->append(length, 4);
            enclosing->append(data(), size());
        } else {
            enclosing->fail();
        }
    } else if (good && file) {
        written = std::fwrite(length, 1, 4, file) == 4 &&
                  (size() == 0 || std::fwrite(data(), 1, size(), file) == size());
    }
    clear();  // keeps the block: the next chunk reuses it instead of growing a new one
    enclosing = nullptr;
    file = nullptr;
    return written;
}

// ---- Streaming -------------------------------------------------------------------------------

bool MemorySink::write(const void* data, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
    return true;
}

bool MemorySink::overwrite(std::uint64_t offset, const void* data, std::size_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    std::memcpy(bytes.data() + offset, data, size);
    return true;
}

void ChunkStream::beginChunk(const char* id) {
    appendId4(id);
    openLengths_.push_back(position());
    appendU4(0);  // filled in by endChunk
}

void ChunkStream::endChunk() {
    if (openLengths_.empty()) {
        fail();
        return;
    }
    const std::uint64_t lengthAt = openLengths_.back();
    openLengths_.pop_back();
    const std::uint64_t length = position() - (lengthAt + 4);
    if (length > 0xFFFFFFFFu) fail();
    if (!ok()) return;
    std::uint8_t field[4];
    putU4(field, std::uint32_t(length));
    if (lengthAt >= handedOn_)
        std::memcpy(block() + (lengthAt - handedOn_), field, 4);
    else if (!sink_.overwrite(lengthAt, field, 4))
        sinkFailed_ = true;
}

bool ChunkStream::drain() {
    // Past the largest file the format can describe the bytes are dropped, not written: the
    // stream has failed and its file will not be kept.
    if (position() > MaxFileSize) fail();
    if (ok() && !sinkFailed_ && !sink_.write(data(), size())) sinkFailed_ = true;
    handedOn_ += size();
    dropBytes();
    return true;
}

bool ChunkStream::finish() {
    drain();
    return !sinkFailed_;
}

// ---- Reading ---------------------------------------------------------------------------------

const std::uint8_t* ByteReader::take(std::size_t n) {
    if (!has(n)) {
        ok_ = false;
        return nullptr;
    }
    const std::uint8_t* start = cur_;
    cur_ += n;
    return start;
}

bool ByteReader::takeBytes(std::size_t length, ByteReader& part) {
    const bool whole = has(length);
    const std::size_t n = whole ? length : remaining();
    part = ByteReader(cur_, n);
    cur_ += n;
    if (!whole) ok_ = false;
    return whole;
}

int readId4(ByteReader& in, char id[5]) {
    const std::uint8_t* p = in.take(4);
    if (!p) {
        id[0] = 0;
        return 0;
    }
    std::memcpy(id, p, 4);
    id[4] = 0;
    return 4;
}

int readId4Code(ByteReader& in, std::uint32_t& code) {
    const std::uint8_t* p = in.take(4);
    code = p ? getU4(p) : 0;
    return p ? 4 : 0;
}

int readU2(ByteReader& in, std::uint16_t* values, int count) {
    if (count <= 0) return 0;
    const std::uint8_t* p = in.take(std::size_t(count) * 2);
    if (!p) return 0;
    for (int i = 0; i < count; ++i) values[i] = getU2(p + 2 * std::size_t(i));
    return count * 2;
}

int readU4(ByteReader& in, std::uint32_t* values, int count) {
    if (count <= 0) return 0;
    const std::uint8_t* p = in.take(std::size_t(count) * 4);
    if (!p) return 0;
    for (int i = 0; i < count; ++i) values[i] = getU4(p + 4 * std::size_t(i));
    return count * 4;
}

int readF4(ByteReader& in, float* values, int count) {
    if (count <= 0) return 0;
    const std::uint8_t* p = in.take(std::size_t(count) * 4);
    if (!p) return 0;
    for (int i = 0; i < count; ++i) values[i] = floatFromBits(getU4(p + 4 * std::size_t(i)));
    return count * 4;
}

int readVec12(ByteReader& in, float* values, int count) {
    if (count <= 0 || count > 0x7FFFFFFF / 12) return 0;
    return readF4(in, values, count * 3);
}

int readRaw4(ByteReader& in, std::uint8_t* bytes, int count) {
    if (count <= 0) return 0;
    const std::uint8_t* p = in.take(std::size_t(count) * 4);
    if (!p) return 0;
    std::memcpy(bytes, p, std::size_t(count) * 4);
    return count * 4;
}

namespace {

// Length of the S0 at the cursor without its terminator, or -1 when no terminator lies within the
// bound. Returns the total to consume (terminator and, when it fits, pad) through `consumed`.
long long scanS0(const ByteReader& in, std::size_t& consumed) {
    if (in.atEnd()) return -1;
    const void* zero = std::memchr(in.current(), 0, in.remaining());
    if (!zero) return -1;
    const std::size_t length = std::size_t(static_cast<const std::uint8_t*>(zero) - in.current());
    consumed = length + 1;
    if ((consumed & 1) && in.has(consumed + 1)) ++consumed;
    return (long long)length;
}

}  // namespace

int readS0(ByteReader& in, char* buffer, int capacity) {
    std::size_t consumed = 0;
    const long long length = scanS0(in, consumed);
    if (length < 0 || consumed > 0x7FFFFFFF) {
        if (capacity > 0) buffer[0] = 0;
        in.fail();
        return 0;
    }
    if (capacity > 0) {
        const std::size_t kept = std::size_t(length) < std::size_t(capacity) - 1
                                     ? std::size_t(length)
                                     : std::size_t(capacity) - 1;
        std::memcpy(buffer, in.current(), kept);
        buffer[kept] = 0;
    }
    in.take(consumed);
    return int(consumed);
}

int readS0(ByteReader& in, std::string& text) {
    std::size_t consumed = 0;
    const long long length = scanS0(in, consumed);
    if (length < 0 || consumed > 0x7FFFFFFF) {
        text.clear();
        in.fail();
        return 0;
    }
    text.assign(reinterpret_cast<const char*>(in.current()), std::size_t(length));
    in.take(consumed);
    return int(consumed);
}

int readVX(ByteReader& in, int* index) {
    if (!in.has(2)) {
        in.fail();
        return 0;
    }
    const std::uint8_t* p = in.current();
    if (p[0] != 0xFF) {
        in.take(2);
        *index = (p[0] << 8) | p[1];
        return 2;
    }
    if (!in.take(4)) return 0;
    *index = (p[1] << 16) | (p[2] << 8) | p[3];
    return 4;
}

long long skipBytes(ByteReader& in, long long count) {
    if (count <= 0) return count;
    return in.take(std::size_t(count)) ? count : 0;
}
