// What a refused document records as the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mqo_fixture.h"
#include "platform/last_error.h"

namespace {

std::string reasonFor(const std::string& document) {
    Scene scene;
    clearLastFailure();
    EXPECT_FALSE(readText(document, scene));
    return lastFailure();
}

TEST(MqoReadFailure, EachRefusalSaysWhy) {
    const std::string binaryStart =
        mqoHeader + "Object \"b\" {\n\tBVertex 3 {\n\t\tVector 3 [36]\n";
    const std::string cut = binaryStart + std::string(20, '\0');
    struct Case {
        const char* name;
        std::string document;
        std::string reason;
    };
    const Case cases[] = {
        {"another kind of file", "solid cube\nfacet normal 0 0 1\n", "not a Metasequoia document"},
        {"empty", "", "not a Metasequoia document"},
        {"version 1.1", "Metasequoia Document\nFormat Text Ver 1.1\nEof\n",
         "a Metasequoia \"Format Text Ver 1.1\" document: this version is not supported "
         "(Ostrevan.ini, [Import] ReadVer11=1 reads it)"},
        {"compressed", "Metasequoia Document\nFormat Compress Ver 1.0\n",
         "a Metasequoia \"Format Compress Ver 1.0\" document: this version is not supported"},
        {"binary points cut short", cut,
         "damaged: cut short at byte " + std::to_string(cut.size()) +
             ", inside the binary point list at byte " + std::to_string(binaryStart.size())},
    };
    for (const Case& c : cases) EXPECT_EQ(reasonFor(c.document), c.reason) << c.name;
}

TEST(MqoReadFailure, FilesThatCannotBeReadGiveTheSystemsReason) {
    Scene scene;
    clearLastFailure();
    EXPECT_FALSE(readMqoFile("no such folder/no such file.mqo", scene));
    EXPECT_STREQ(lastFailure(), "cannot open the file: No such file or directory");
    clearLastFailure();
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(readMqoFile(folder.c_str(), scene));
    EXPECT_STREQ(lastFailure(), "cannot read the file: Is a directory");
}

}  // namespace
