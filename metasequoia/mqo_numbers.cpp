#include "metasequoia/mqo_numbers.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <iterator>
#include <system_error>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view text, std::size_t position) {
    while (position < text.size() && isBlank(text[position])) ++position;
    return position;
}

std::size_t skipDigits(std::string_view text, std::size_t position) {
    while (position < text.size() && isDigit(text[position])) ++position;
    return position;
}

// Reads digits from `position` into `value` while it stays exact; `digits` counts every digit read.
std::size_t accumulateDigits(std::string_view text, std::size_t position, std::uint64_t& value,
                             std::size_t& digits) {
    for (; position < text.size() && isDigit(text[position]); ++position, ++digits)
        if (value < (std::uint64_t(1) << 59))
            value = value * 10 + std::uint64_t(text[position] - '0');
        else
            value = UINT64_MAX;  // too many digits for the short form: marks it unusable
    return position;
}

// Powers of ten that a float holds exactly.
constexpr float exactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

}  // namespace

bool scanFloat(std::string_view text, std::size_t& position, float& value) {
    const std::size_t begin = skipBlanks(text, position);
    std::size_t p = begin;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    const std::size_t mantissa = p;
    std::uint64_t digitValue = 0;  // all digits as one integer, the decimal point left out
    std::size_t digits = 0, fractionDigits = 0;
    p = accumulateDigits(text, p, digitValue, digits);
    if (p < text.size() && text[p] == '.') {
        const std::size_t integerDigits = digits;
        p = accumulateDigits(text, p + 1, digitValue, digits);
        fractionDigits = digits - integerDigits;
    }
    if (digits == 0) return false;
    bool exponent = false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t e = p + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const std::size_t exponentEnd = skipDigits(text, e);
        if (exponentEnd > e) {
            p = exponentEnd;
            exponent = true;
        }
    }
    // Zeros that end the fraction change nothing: "10000.0000" is 10000.
    while (fractionDigits > 0 && digitValue % 10 == 0 && digitValue > (std::uint64_t(1) << 24)) {
        digitValue /= 10;
        --fractionDigits;
    }
    float parsed = 0.0f;
    if (!exponent && digitValue <= (std::uint64_t(1) << 24) &&
        fractionDigits < std::size(exactPowersOfTen)) {
        // Both operands are exact, so the one rounding of the division gives the nearest float, as
        // the general conversion does, at a fraction of its cost.
        parsed = float(digitValue) / exactPowersOfTen[fractionDigits];
    } else {
        const auto result = std::from_chars(text.data() + mantissa, text.data() + p, parsed);
        if (result.ec != std::errc() || result.ptr != text.data() + p) parsed = 0.0f;
    }
    value = negative ? -parsed : parsed;
    position = p;
    return true;
}

bool scanInteger(std::string_view text, std::size_t& position, std::int64_t& value) {
    std::size_t p = skipBlanks(text, position);
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    const std::size_t digits = p;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; p < text.size() && isDigit(text[p]); ++p) {
        const unsigned digit = static_cast<unsigned>(text[p] - '0');
        if (magnitude > (static_cast<std::uint64_t>(INT64_MAX) - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (p == digits) return false;
    if (overflow)
        value = negative ? INT64_MIN : INT64_MAX;
    else
        value =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    position = p;
    return true;
}

std::size_t scanFloats(std::string_view text, float* values, std::size_t count) {
    std::size_t position = 0, read = 0;
    while (read < count && scanFloat(text, position, values[read])) ++read;
    for (std::size_t i = read; i < count; ++i) values[i] = 0.0f;
    return read;
}

std::size_t scanIntegers(std::string_view text, std::int64_t* values, std::size_t count) {
    std::size_t position = 0, read = 0;
    while (read < count && scanInteger(text, position, values[read])) ++read;
    for (std::size_t i = read; i < count; ++i) values[i] = 0;
    return read;
}

float wordToFloat(std::string_view word) {
    std::size_t position = 0;
    float value = 0.0f;
    return scanFloat(word, position, value) ? value : 0.0f;
}

int clampToInt(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int wordToInt(std::string_view word) {
    std::size_t position = 0;
    std::int64_t value = 0;
    return scanInteger(word, position, value) ? clampToInt(value) : 0;
}
