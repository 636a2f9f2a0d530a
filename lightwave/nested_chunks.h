// The nested chunks of LWO3 surfaces and clips: every item is an ID4, a U4 length and that many
// bytes; an item "FORM" holds a form type (ID4) and further items. Unnamed values are items whose
// identifier is four blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lightwave/encoding.h"

// Where a walk reports damage: the start of the file (for byte offsets) and the first reason found.
struct NestedDamage {
    const std::uint8_t* fileStart = nullptr;
    std::string reason;

    bool found() const { return !reason.empty(); }
    std::size_t offsetOf(const std::uint8_t* at) const { return std::size_t(at - fileStart); }
};

// One item of a walk.
struct NestedItem {
    std::uint32_t id = 0;                  // the item's identifier ("FORM" for a nested form)
    std::uint32_t formType = 0;            // a form's type; 0 for any other item
    ByteReader content;                    // a form's items after its type, or the item's bytes
    const std::uint8_t* header = nullptr;  // the item's first byte
};

constexpr std::uint32_t UnnamedItem = 0x20202020u;  // "    "
constexpr std::uint32_t FormItem = 0x464F524Du;     // "FORM"

// Text of an identifier for messages: printable characters, others as '?'.
std::string nestedIdText(std::uint32_t id);

// Calls handle(item) for every item of `in`, in order, until `in` is used up; `parent` names the
// enclosing form in messages. Fewer bytes left than an item header takes are a remainder and are
// passed over, as in the LWO2 sub-chunk loops. An item whose length runs past its parent, or a
// form too short for its type, is damage: the reason (with the item's byte offset) goes to
// `damage` and the walk stops with false. handle returns false to stop the walk (after recording
// damage of its own); the walk then returns false too.
template <class Handle>
bool walkNested(ByteReader in, std::uint32_t parent, NestedDamage& damage, Handle&& handle) {
    while (in.remaining() >= 8) {
        NestedItem item;
        item.header = in.current();
        std::uint32_t length = 0;
        readId4Code(in, item.id);
        readU4(in, &length, 1);
        if (length > in.remaining() || (item.id == FormItem && length < 4)) {
            damage.reason = "damaged: the '" + nestedIdText(item.id) + "' chunk at byte " +
                            std::to_string(damage.offsetOf(item.header)) + " runs past its '" +
                            nestedIdText(parent) + "' form (" + std::to_string(length) +
                            " bytes stated, " + std::to_string(in.remaining()) + " left)";
            if (item.id == FormItem && length < 4 && length <= in.remaining())
                damage.reason =
                    "damaged: the form at byte " + std::to_string(damage.offsetOf(item.header)) +
                    " is too short to hold its type (" + std::to_string(length) + " bytes)";
            return false;
        }
        in.takeBytes(length, item.content);
        if (item.id == FormItem) readId4Code(item.content, item.formType);
        if (!handle(item)) return false;
    }
    return true;
}
