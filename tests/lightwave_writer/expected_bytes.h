// Test support: the bytes a chunk should hold, spelled out field by field in big-endian order
// without the writer's own encoder, so that a pinned chunk checks every value it carries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ExpectedBytes {
  public:
    ExpectedBytes& u2(unsigned value) { return byte(value >> 8).byte(value); }
    ExpectedBytes& u4(std::uint32_t value) { return u2(value >> 16).u2(value & 0xFFFF); }
    ExpectedBytes& f4(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return u4(bits);
    }
    ExpectedBytes& vec12(float x, float y, float z) { return f4(x).f4(y).f4(z); }
    // A point or envelope index below 0xFF00: two bytes.
    ExpectedBytes& vx(unsigned index) { return u2(index); }
    ExpectedBytes& id4(const char* id) {
        bytes_.insert(bytes_.end(), id, id + 4);
        return *this;
    }
    // Text, its terminating zero and a zero pad byte when the text and its zero have an odd size.
    ExpectedBytes& s0(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        byte(0);
        if (text.size() % 2 == 0) byte(0);
        return *this;
    }
    // A sub-chunk: ID4, U2 length, content. `statedLength` is the length the format fixes; the
    // content spelled out here must have exactly that size.
    ExpectedBytes& sub(const char* id, unsigned statedLength, const ExpectedBytes& content) {
        EXPECT_EQ(content.bytes_.size(), statedLength) << "table of " << std::string(id, 4);
        id4(id).u2(statedLength);
        bytes_.insert(bytes_.end(), content.bytes_.begin(), content.bytes_.end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    ExpectedBytes& byte(unsigned value) {
        bytes_.push_back(std::uint8_t(value & 0xFF));
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};
