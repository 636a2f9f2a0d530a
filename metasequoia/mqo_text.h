// Text scanning for Metasequoia documents: line reading over an in-memory document and
// searches that respect Shift-JIS double-byte characters.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Byte states along a string: a single-byte character, the lead byte and the trail byte of a
// double-byte character.
enum DbcsState : int { DbcsSingle = 0, DbcsLead = 1, DbcsTrail = 2 };

// A document with a read position; lines and binary blocks are taken from it in turn. It is either
// held whole in memory or read from a file in blocks as it is taken, so that only the part being
// read is held (a block grows only to hold one line or binary block that is longer).
class MqoInput {
  public:
    MqoInput(const char* data, std::size_t size) : data_(data), size_(size), length_(size) {}
    // `length` is the file's length as the file system states it, what remaining() counts from
    // until the file's real end is seen.
    MqoInput(std::FILE* file, std::size_t length, std::size_t blockSize = 256 * 1024)
        : length_(length), file_(file), blockSize_(blockSize ? blockSize : 1) {}

    // Bytes from the read position to the end of the document.
    std::size_t remaining() const { return length_ > position() ? length_ - position() : 0; }
    // The read position, counted from the document's first byte.
    std::size_t position() const { return start_ + position_; }
    // The document's length in bytes.
    std::size_t length() const { return length_; }
    // The next n bytes, or null (nothing consumed) when fewer than n remain.
    const char* takeBytes(std::size_t n);
    // Reads one line into `line` without its line feed, dropping every carriage return.
    // 0 for a line (also a last line without a line feed), -1 when the input is exhausted.
    int readLine(std::string& line);
    // The same as a view: into the document where the line holds no carriage return but a last one,
    // else into `storage`. The view lasts until the next line or block is taken.
    int readLine(std::string_view& line, std::string& storage);
    // The system's error number when reading the file failed (the input then ended there), else 0.
    int readError() const { return error_; }

  private:
    // Reads more of the file, keeping the bytes from the read position and making room for at least
    // `wanted` of them; false when nothing more comes.
    bool readMore(std::size_t wanted);

    const char* data_ =
        nullptr;                // the bytes held: the document, or the block of the file read last
    std::size_t size_ = 0;      // how many bytes data_ holds
    std::size_t position_ = 0;  // read position within data_
    std::size_t start_ = 0;     // document position of data_[0]
    std::size_t length_;
    std::FILE* file_ = nullptr;  // null once the file has ended (and for a document in memory)
    std::vector<char> block_;
    std::size_t blockSize_ = 0;
    int error_ = 0;
};

// One line of any length; see MqoInput::readLine.
int readTextLine(MqoInput& input, std::string& line);

// State of `byte` given the byte after it and the state of the byte before it.
int dbcsByteState(unsigned char byte, unsigned char nextByte, int previousState);

// Position of the first match of `pattern` in `text` at or after `start`, or -1. A match must agree
// with the text in bytes and in byte states, so it never begins or ends inside a double-byte
// character. An empty pattern never matches.
std::ptrdiff_t findText(std::string_view text, std::string_view pattern, std::ptrdiff_t start);

// destination = the text after `open` (searched from `start`) up to the next `close`. An empty
// `open` starts at `start`; an empty `close` runs to the end of the text. The destination is empty
// when either delimiter is missing.
void extractBetween(std::string& destination, std::string_view text, std::string_view open,
                    std::string_view close, std::ptrdiff_t start);

// True when `text` begins with `keyword` (a match of findText at position 0).
bool beginsWith(std::string_view text, std::string_view keyword);
// True when `pattern` occurs anywhere in `text` (findText from position 0).
bool containsText(std::string_view text, std::string_view pattern);
