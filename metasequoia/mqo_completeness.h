// What a document states against what it holds: the chunk or list being read when the text ended,
// the counts that list headers give, and whether the closing "Eof" line came. A document that ends
// early still reads (a missing closing brace closes everything at the end of the file), so a
// download that stopped half-way would pass unnoticed; these are the facts that tell it apart.
#pragma once

#include <string>
#include <vector>

class MqoCompleteness {
  public:
    void countLine() { ++lines_; }
    void sawEof() { sawEof_ = true; }
    // A top-level chunk opens, described as messages name it ("object \"body\"").
    void openChunk(std::string description, const char* entries = nullptr, long long stated = -1);
    void closeChunk();
    // A list opens inside the current chunk: `entries` names what it holds ("faces"), `stated`
    // is the count of its header line.
    void openList(const char* entries, long long stated);
    void countEntry();
    void closeList();

    // One line per thing missing, in the order found: lists closed short of their stated count,
    // then where the document ended when that was inside a chunk or before its "Eof" line.
    std::vector<std::string> shortfalls() const;

  private:
    struct List {
        const char* entries = nullptr;
        long long stated = -1, read = 0;
        bool open = false;
    };
    std::string countText(const List& list) const;

    long long lines_ = 0;
    bool sawEof_ = false;
    std::string chunk_;  // the open chunk's description, "" when none is open
    List list_;          // the open list, or the chunk's own entries
    bool chunkCounts_ = false;
    std::vector<std::string> shortLists_;
};
