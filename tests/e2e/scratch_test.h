#pragma once
// A test with a scratch folder of its own, named after the test, and a way to put files in it.
#include <gtest/gtest.h>

#include <fstream>

#include "plughost_runner.h"

class ScratchTest : public testing::Test {
  protected:
    ScratchFolder folder_{testing::UnitTest::GetInstance()->current_test_info()->name()};

    std::filesystem::path put(const std::string& name, const std::string& content) {
        const std::filesystem::path p = folder_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
};
