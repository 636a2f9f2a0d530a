// Byte-level encoding of LightWave object files (IFF style, big-endian on every machine).
//
// Write side: `ByteBuffer` collects encoded values in memory; `ChunkWriter` is a ByteBuffer that
// holds one chunk's content and, when the chunk ends, emits "ID4, U4 length, content" either into
// an enclosing buffer or straight into a file; `ChunkStream` writes the same chunks straight into
// a file (a `ByteSink`), patching each length when its chunk ends.
//
// Read side: the whole file is in memory (loaded once by the reader) and decoded through a
// `ByteReader`, a cursor with an explicit end bound. Every read primitive checks the bound first
// and reports a short read instead of reading past the end; a chunk reader narrows the bound to its
// chunk with `takeBytes`, so hostile lengths can never make a reader leave the chunk or the file.
//
// Value types (all multi-byte values most significant byte first):
//   ID4   4 ASCII characters           U2  unsigned 16-bit          U4  unsigned 32-bit
//   F4    IEEE-754 single, as a U4     VEC12 / COL12  three F4
//   S0    bytes, a 0 terminator, one pad 0 when the length with terminator is odd (size is even)
//   VX    index below 0xFF00 as a U2; otherwise 0xFF then bits 23-0 of the index (4 bytes)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Identifiers
// ---------------------------------------------------------------------------------------------

// 32-bit code of a four-character identifier, first character in the top byte ("FORM" is
// 0x464F524D). Readers compare identifiers by these codes.
constexpr std::uint32_t id4Code(const char* id) {
    return (std::uint32_t(std::uint8_t(id[0])) << 24) | (std::uint32_t(std::uint8_t(id[1])) << 16) |
           (std::uint32_t(std::uint8_t(id[2])) << 8) | std::uint32_t(std::uint8_t(id[3]));
}

// Largest index a VX can hold (only 24 bits of the four-byte form carry the index).
constexpr int MaxVxIndex = 0xFFFFFF;
// Smallest index that takes the four-byte VX form.
constexpr int VxLongThreshold = 0xFF00;

// Bytes an S0 of a string of `length` characters takes: the terminator, rounded up to even.
constexpr std::size_t s0Size(std::size_t length) { return (length + 2) & ~std::size_t(1); }

// ---------------------------------------------------------------------------------------------
// Write side
// ---------------------------------------------------------------------------------------------

// A growable block of encoded bytes. Growth is amortised, so building a body of n bytes costs
// O(n) however it is appended; the small appends are inline, as a body is made of millions of them.
// The block is raw memory grown with realloc: room beyond the bytes is never zero-filled, and a
// large block grows without being copied.
//
// Values that cannot be encoded do not throw and do not corrupt the bytes written so far: the
// append writes nothing and the buffer remembers the failure (`ok()` turns false and stays
// false). A writer therefore checks `ok()` once at the end instead of after every append.
class ByteBuffer {
  public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    virtual ~ByteBuffer();

    std::size_t size() const { return end_; }
    const std::uint8_t* data() const { return block_; }
    // A copy of the bytes.
    std::vector<std::uint8_t> bytes() const {
        return std::vector<std::uint8_t>(data(), data() + size());
    }
    bool ok() const { return ok_; }
    // Marks the buffer as failed (a value its writer could not represent).
    void fail() { ok_ = false; }
    // Room for `n` bytes in all, so that appends up to that size do not grow the block.
    void reserve(std::size_t n);
    // Back to empty and ok; keeps the allocated capacity for reuse.
    void clear();
    // Back to empty and ok and releases the storage.
    void release();

    // The bytes as they are (also used for ID4 identifiers with count 4).
    void append(const void* data, std::size_t count) {
        if (count == 0) return;
        if (count > capacity_ - end_) grow(count);
        std::memcpy(block_ + end_, data, count);
        end_ += count;
    }
    // The first four characters of `id`.
    void appendId4(const char* id) { append(id, 4); }
    // U2 of the low 16 bits of `value`; higher bits are dropped by design (callers range-check
    // values that could exceed 16 bits).
    void appendU2(int value) {
        const std::uint8_t out[2] = {std::uint8_t(value >> 8), std::uint8_t(value)};
        append(out, 2);
    }
    void appendU4(std::uint32_t value) {
        std::uint8_t out[4];
        putU4(out, value);
        append(out, 4);
    }
    void appendF4(float value) {
        std::uint8_t out[4];
        putF4(out, value);
        append(out, 4);
    }
    void appendVec12(float x, float y, float z) {
        if (12 > capacity_ - end_) grow(12);
        putF4(block_ + end_, x);
        putF4(block_ + end_ + 4, y);
        putF4(block_ + end_ + 8, z);
        end_ += 12;
    }
    // S0 of `text`; a null pointer writes the empty string.
    void appendS0(const char* text);
    // VX of `index`. An index below 0 or above MaxVxIndex cannot be encoded: nothing is
    // appended and the buffer fails.
    void appendVX(int index) {
        if (index >= 0 && index < VxLongThreshold) {
            appendU2(index);
        } else if (index >= 0 && index <= MaxVxIndex) {
            const std::uint8_t out[4] = {0xFF, std::uint8_t(index >> 16), std::uint8_t(index >> 8),
                                         std::uint8_t(index)};
            append(out, 4);
        } else {
            fail();
        }
    }
    // Sub-chunk header: ID4 and U2 length. A length outside 0..65535 fails the buffer.
    void appendSubChunkHeader(const char* id, std::size_t length);

    // U4 of `value` at `out`, most significant byte first.
    static void putU4(std::uint8_t* out, std::uint32_t value) {
        out[0] = std::uint8_t(value >> 24);
        out[1] = std::uint8_t(value >> 16);
        out[2] = std::uint8_t(value >> 8);
        out[3] = std::uint8_t(value);
    }

  protected:
    // The one way a buffer can avoid growing: when the block is full and already holds at least
    // `DrainSize` bytes, a buffer that passes its bytes on (a ChunkStream) hands them all over here
    // and empties itself, returning true; a plain buffer keeps its bytes and grows.
    static constexpr std::size_t DrainSize = std::size_t(1) << 16;
    virtual bool drain() { return false; }
    std::uint8_t* block() { return block_; }
    // Forgets the bytes but keeps the block and the failure state.
    void dropBytes() { end_ = 0; }

  private:
    // F4 of `value` at `out`.
    static void putF4(std::uint8_t* out, float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        putU4(out, bits);
    }

    // Makes room for `count` more bytes; growth at least doubles, so appending stays amortised
    // constant.
    void grow(std::size_t count);
    void growTo(std::size_t capacity);

    // The bytes are block_[0, end_); block_[end_, capacity_) is room for appending.
    std::uint8_t* block_ = nullptr;
    std::size_t end_ = 0;
    std::size_t capacity_ = 0;
    bool ok_ = true;
};

// One chunk under construction, built in memory: its content is this ByteBuffer. Begin it in a
// file (the FORM envelope) or inside an enclosing buffer; `end` emits the U4 content length and
// the content there and returns the writer to its empty, detached state, so one ChunkWriter can be
// reused for chunk after chunk. The object writer streams through a ChunkStream instead, which
// writes the same bytes without holding a chunk whole; the tests hold the two to the same bytes.
class ChunkWriter : public ByteBuffer {
  public:
    ByteBuffer* enclosing = nullptr;
    std::FILE* file = nullptr;

    // Writes the 4 identifier bytes to `out` at once; false when that write failed.
    bool beginInFile(const char* id, std::FILE* out);
    // Appends the 4 identifier bytes to `outer`.
    void beginInChunk(const char* id, ByteBuffer& outer);
    // Emits length and content. False when the content could not be encoded (this buffer is not
    // ok, or longer than a U4 can state) or the file write failed; a failed chunk also fails its
    // enclosing buffer, so the failure reaches the FORM, and leaves only its identifier there.
    bool end();
};

// Where a ChunkStream's bytes go: appended in order, and a chunk's length written over its
// placeholder once the chunk ends. A staged file (StagedFiles::Output) or memory.
class ByteSink {
  public:
    // Appends `size` bytes; false when the write failed (now or before).
    virtual bool write(const void* data, std::size_t size) = 0;
    // Replaces `size` bytes already written, from `offset` on; appends go on at the end.
    virtual bool overwrite(std::uint64_t offset, const void* data, std::size_t size) = 0;

  protected:
    ~ByteSink() = default;
};

// The bytes kept in memory, for a caller that wants the encoded file itself.
class MemorySink : public ByteSink {
  public:
    std::vector<std::uint8_t> bytes;

    bool write(const void* data, std::size_t size) override;
    bool overwrite(std::uint64_t offset, const void* data, std::size_t size) override;
};

// An IFF file written front to back into a sink. Values collect in the buffer's block, which is
// handed to the sink whenever it fills past 64 KiB, so a file of any size costs one small block
// that stays warm in the cache. `beginChunk` writes the identifier and a placeholder length;
// `endChunk` fills in the innermost open chunk's length: in the block while it is still there,
// else in the sink. Chunks nest (the FORM holds every other chunk).
//
// A length beyond a U4 fails the stream, and so does a stream that grows past what the FORM's
// U4 size can state: from there on nothing more reaches the sink.
class ChunkStream : public ByteBuffer {
  public:
    explicit ChunkStream(ByteSink& sink) : sink_(sink) {}
    ChunkStream(const ChunkStream&) = delete;
    ChunkStream& operator=(const ChunkStream&) = delete;

    void beginChunk(const char* id);
    void endChunk();
    // Bytes in the stream so far, handed on or held.
    std::uint64_t position() const { return handedOn_ + size(); }
    // Hands on what is held. False when a write to the sink failed (the sink knows why).
    bool finish();

    // The most an IFF file holds: the FORM header and a body whose size fits a U4.
    static constexpr std::uint64_t MaxFileSize = 8 + std::uint64_t(0xFFFFFFFFu);

  private:
    bool drain() override;

    ByteSink& sink_;
    std::uint64_t handedOn_ = 0;
    bool sinkFailed_ = false;
    std::vector<std::uint64_t> openLengths_;  // position of each open chunk's length field
};

// ---------------------------------------------------------------------------------------------
// Read side
// ---------------------------------------------------------------------------------------------

// A read cursor over bytes in memory, [position, end). It does not own the bytes.
// Every read primitive below is all-or-nothing: when fewer bytes remain than the value needs it
// consumes nothing, returns 0 and the reader remembers the short read (`ok()` turns false).
class ByteReader {
  public:
    ByteReader() = default;
    ByteReader(const std::uint8_t* data, std::size_t size) : cur_(data), end_(data + size) {}
    explicit ByteReader(const std::vector<std::uint8_t>& bytes)
        : ByteReader(bytes.data(), bytes.size()) {}

    std::size_t remaining() const { return std::size_t(end_ - cur_); }
    bool atEnd() const { return cur_ == end_; }
    // False once any read ran short (sticky).
    bool ok() const { return ok_; }
    // Records a short or malformed read (sticky), for checks made outside the primitives.
    void fail() { ok_ = false; }
    const std::uint8_t* current() const { return cur_; }

    // Bound checks used by the primitives.
    bool has(std::size_t n) const { return n <= remaining(); }
    // Consumes n bytes and returns where they start, or null (nothing consumed, ok() false)
    // when fewer remain.
    const std::uint8_t* take(std::size_t n);

    // A reader over the next `length` bytes (typically one chunk's content), which this reader
    // skips. When fewer remain, `part` gets only the remaining bytes, this reader moves to its
    // end, and the result is false (ok() turns false). The part's reads can never pass its end.
    bool takeBytes(std::size_t length, ByteReader& part);

  private:
    const std::uint8_t* cur_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    bool ok_ = true;
};

// Read primitives. Each returns the number of bytes it consumed, so that a chunk reader can add
// them up and compare the total with the chunk's stated length; 0 means a short read (nothing
// consumed). Values are converted to machine order.

// Four bytes into id[0..3] and a terminating 0 in id[4]: 4. On a short read id is "" and 0.
int readId4(ByteReader& in, char id[5]);
// The same identifier as its 32-bit code (see id4Code): 4, or 0 (code 0) on a short read.
int readId4Code(ByteReader& in, std::uint32_t& code);
// `count` values: count * 2 (U2), count * 4 (U4, F4), count * 12 (VEC12, 3 * count floats into
// `values`), or 0 when count <= 0 or fewer values remain (values untouched).
int readU2(ByteReader& in, std::uint16_t* values, int count);
int readU4(ByteReader& in, std::uint32_t* values, int count);
int readF4(ByteReader& in, float* values, int count);
int readVec12(ByteReader& in, float* values, int count);
// count * 4 bytes unchanged (LWOB's four-byte colour): count * 4, or 0 on a short read.
int readRaw4(ByteReader& in, std::uint8_t* bytes, int count);
// One S0, read whole however long it is, up to the reader's bound. The first `capacity` - 1
// characters are stored in `buffer` (always 0-terminated when capacity > 0; longer strings are
// truncated in the copy only). Returns the bytes consumed: characters + terminator + the pad byte
// when that sum is odd; when the pad byte would lie beyond the bound it is not consumed and the
// (odd) count says so. Without a terminator before the bound: 0, nothing consumed, buffer "".
int readS0(ByteReader& in, char* buffer, int capacity);
// The same into a std::string (no length limit other than the reader's bound).
int readS0(ByteReader& in, std::string& text);
// One VX: 4 when its first byte is 0xFF (index from the next three bytes), else 2; 0 on a short
// read (index untouched).
int readVX(ByteReader& in, int* index);
// Moves forward `count` bytes when count > 0 and returns count (also for count <= 0, which
// does not move). When fewer than count bytes remain: 0 and nothing moves.
long long skipBytes(ByteReader& in, long long count);
