#include "metasequoia/mqo_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Byte states of a whole string, each computed from the one before.
std::vector<int> statesOf(const std::string& s) {
    std::vector<int> states(s.size());
    int previous = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        previous = states[i] = dbcsByteState(static_cast<unsigned char>(s[i]), next, previous);
    }
    return states;
}

// The definition of a match: equal bytes and equal byte states at every pattern position.
std::ptrdiff_t referenceFind(const std::string& text, const std::string& pattern,
                             std::ptrdiff_t start) {
    if (pattern.empty()) return -1;
    const auto textStates = statesOf(text), patternStates = statesOf(pattern);
    for (std::size_t p = start < 0 ? 0 : start; p + pattern.size() <= text.size(); ++p) {
        bool match = true;
        for (std::size_t i = 0; i < pattern.size() && match; ++i)
            match = text[p + i] == pattern[i] && textStates[p + i] == patternStates[i];
        if (match) return static_cast<std::ptrdiff_t>(p);
    }
    return -1;
}

std::vector<std::string> readAllLines(const std::string& document) {
    MqoInput input(document.data(), document.size());
    std::vector<std::string> lines;
    std::string line;
    while (readTextLine(input, line) == 0) lines.push_back(line);
    EXPECT_EQ(readTextLine(input, line), -1);
    return lines;
}

TEST(MqoText, ByteStates) {
    EXPECT_EQ(dbcsByteState(0x41, 0x42, 0), DbcsSingle);
    EXPECT_EQ(dbcsByteState(0x83, 0x7D, 0), DbcsLead);    // lead followed by a trail byte
    EXPECT_EQ(dbcsByteState(0x83, 0x20, 0), DbcsSingle);  // lead without a trail byte after it
    EXPECT_EQ(dbcsByteState(0x7D, 0x00, DbcsLead), DbcsTrail);
    EXPECT_EQ(dbcsByteState(0x00, 0x40, DbcsLead),
              DbcsSingle);  // a zero byte is never part of a pair
    EXPECT_EQ(dbcsByteState(0x83, 0x7D, DbcsLead),
              DbcsTrail);                                 // the byte after a lead is its trail
    EXPECT_EQ(dbcsByteState(0xF6, 0x40, 0), DbcsSingle);  // not a lead byte here
}

TEST(MqoText, FindNeverMatchesHalfACharacter) {
    const std::string name = "\"\x83}\x83{\" }";  // "}" and "{" as trail bytes, then a real "}"
    EXPECT_EQ(findText(name, "}", 0), 7);
    EXPECT_EQ(findText(name, "{", 0), -1);
    EXPECT_EQ(findText(name, "\x83}", 0), 1);  // a whole double-byte character matches
    EXPECT_EQ(findText("\x83\x83}", "\x83}", 0),
              -1);  // the pair here is 83 83; the 83 at 1 is its trail
    EXPECT_EQ(findText("ab ab", "ab", 1), 3);
    EXPECT_EQ(findText("ab", "", 0), -1);
    EXPECT_EQ(findText("ab", "ab", 5), -1);
    EXPECT_EQ(findText("ab", "ab", -3), 0);
    // A partial match that fails must not hide a match starting inside it.
    EXPECT_EQ(findText("translatranslation 1", "translation ", 0), 7);
}

TEST(MqoText, FindAgreesWithTheDefinitionOfAMatch) {
    std::mt19937 random(12345);
    const char alphabet[] = {'}',    '{',    'a',    ' ',    '\x83', '\x95',
                             '\x40', '\x7D', '\xE0', '\xFC', '\0'};
    auto randomText = [&](std::size_t maxLength) {
        std::string s(random() % (maxLength + 1), ' ');
        for (char& c : s) c = alphabet[random() % sizeof alphabet];
        return s;
    };
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string text = randomText(24), pattern = randomText(3);
        const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(random() % 6) - 1;
        ASSERT_EQ(findText(text, pattern, start), referenceFind(text, pattern, start))
            << "text of " << text.size() << " bytes, pattern of " << pattern.size();
    }
}

TEST(MqoText, ExtractBetween) {
    std::string out = "stale";
    extractBetween(out, "\"mat1\" col(1 2 3)", "\"", "\"", 0);
    EXPECT_EQ(out, "mat1");
    extractBetween(out, "a tex(\"x.png\") b", "\"", "\"", 2);
    EXPECT_EQ(out, "x.png");
    extractBetween(out, "abc(1 2", "(", ")", 0);
    EXPECT_EQ(out, "");  // no closing delimiter
    extractBetween(out, "abc", "(", ")", 0);
    EXPECT_EQ(out, "");  // no opening delimiter
    extractBetween(out, "abc)", "", ")", 1);
    EXPECT_EQ(out, "bc");
    extractBetween(out, "a(bc", "(", "", -4);
    EXPECT_EQ(out, "bc");
    extractBetween(out, "\"\x83\"\" x", "\"", "\"", 0);  // 0x22 cannot be a trail byte
    EXPECT_EQ(out, "\x83");
}

TEST(MqoText, LinesDropCarriageReturnsAndKeepAnyLength) {
    const std::string longLine(5000, 'x');
    EXPECT_EQ(readAllLines("a\r\nb\rc\n\n" + longLine + "\nlast"),
              (std::vector<std::string>{"a", "bc", "", longLine, "last"}));
    EXPECT_EQ(readAllLines("one\n"), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(readAllLines("").empty());
}

// A file holding `bytes`, rewound for reading.
std::FILE* fileHolding(const std::string& bytes) {
    std::FILE* file = std::tmpfile();
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    return file;
}

// What a reader takes from a document: lines, and after a line "binary N" the next N bytes whole.
std::vector<std::string> takeAll(MqoInput& input) {
    std::vector<std::string> taken;
    std::string line;
    while (readTextLine(input, line) == 0) {
        taken.push_back(line);
        if (line.rfind("binary ", 0) != 0) continue;
        const std::size_t n = std::stoul(line.substr(7));
        const char* bytes = input.takeBytes(n);
        taken.push_back(bytes ? "<" + std::string(bytes, n) + ">" : "<missing>");
    }
    return taken;
}

// Read from a file block by block, a document gives what it gives from memory, whatever the block
// size: lines and binary blocks that cross blocks or are longer than one, CR LF, a last line
// without a line feed.
TEST(MqoText, FileReadInBlocksGivesWhatMemoryGives) {
    const std::string document = "first\r\nbinary 23\n" + std::string(10, '\n') +
                                 std::string(13, '\x83') + "tail\r\n\n" + std::string(700, 'x') +
                                 "\nbinary 0\nbinary 9\nshort";
    MqoInput inMemory(document.data(), document.size());
    const std::vector<std::string> expected = takeAll(inMemory);
    // "short" is fewer than 9 bytes: the take fails and leaves it to be read as a line.
    ASSERT_EQ(expected,
              (std::vector<std::string>{"first", "binary 23", "<" + document.substr(17, 23) + ">",
                                        "tail", "", std::string(700, 'x'), "binary 0", "<>",
                                        "binary 9", "<missing>", "short"}));
    for (std::size_t blockSize : {1, 2, 3, 7, 64, 100000}) {
        SCOPED_TRACE(blockSize);
        std::FILE* file = fileHolding(document);
        ASSERT_NE(file, nullptr);
        MqoInput input(file, document.size(), blockSize);
        EXPECT_EQ(takeAll(input), expected);
        EXPECT_EQ(input.position(), document.size());
        EXPECT_EQ(input.remaining(), 0u);
        EXPECT_EQ(input.readError(), 0);
        std::fclose(file);
    }
}

// The stated length only bounds what remaining() promises: a file that turns out shorter ends
// where it ends, and a failing read ends the input with the system's error.
TEST(MqoText, FileShorterThanStatedOrUnreadable) {
    std::FILE* file = fileHolding("one\ntwo");
    ASSERT_NE(file, nullptr);
    MqoInput input(file, 100, 4);
    EXPECT_EQ(input.remaining(), 100u);
    EXPECT_EQ(takeAll(input), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(input.takeBytes(1), nullptr);
    EXPECT_EQ(input.length(), 7u);
    EXPECT_EQ(input.remaining(), 0u);
    std::fclose(file);

    const std::string path = ::testing::TempDir() + "mqo_text_write_only";
    std::FILE* writeOnly = std::fopen(path.c_str(), "wb");
    ASSERT_NE(writeOnly, nullptr);
    MqoInput unreadable(writeOnly, 10);
    std::string line;
    EXPECT_EQ(readTextLine(unreadable, line), -1);
    EXPECT_NE(unreadable.readError(), 0);
    std::fclose(writeOnly);
    std::remove(path.c_str());
}

TEST(MqoText, KeywordAtTheStart) {
    EXPECT_TRUE(beginsWith("Object \"a\" {", "Object "));
    EXPECT_FALSE(beginsWith(" Object \"a\" {", "Object "));
    EXPECT_FALSE(beginsWith("MaterialEx2 {", "Material "));
    EXPECT_TRUE(beginsWith("}", "}"));
    EXPECT_FALSE(beginsWith("", "}"));
    // A keyword ending in a lead byte does not match when the text pairs that byte with a trail
    // byte.
    EXPECT_FALSE(beginsWith("a\x83\x40", "a\x83"));
}

}  // namespace
