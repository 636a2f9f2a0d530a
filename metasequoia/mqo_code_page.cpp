// Names of documents that declare the UTF-8 code page, turned into the host's Shift-JIS.
#include "metasequoia/mqo_document_reader.h"
#include "platform/code_page.h"

namespace {

// Written for each character Shift-JIS has no form of. Names become file names (object files,
// image paths), so the stand-in is a byte every file system takes.
constexpr char missingCharacter = '_';

}  // namespace

void convertNameToHostCodePage(MqoReader& reader) {
    if (!reader.utf8Names) return;
    // A name that is not UTF-8 after all (a tool that declares the code page and writes Shift-JIS)
    // is kept byte for byte.
    std::string converted;
    if (utf8ToShiftJis(reader.part, missingCharacter, converted))
        reader.part = std::move(converted);
}
