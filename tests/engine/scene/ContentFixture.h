#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentRoot.h"

namespace bb::test {

// A throw-away content folder: tests write the scene, template and build
// files they need, and the content root points there while the test runs.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("bb_content_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        saved_ = ContentRoot();
        SetContentRoot(dir_.string());
    }
    void TearDown() override {
        SetContentRoot(saved_);
        std::filesystem::remove_all(dir_);
    }

    // Writes content/<path>.json.
    void Write(const std::string& path, const nlohmann::json& doc) { WriteText(path + ".json", doc.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) {
        const auto full = dir_ / file;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    std::string File(const std::string& path) const { return (dir_ / (path + ".json")).string(); }

    std::filesystem::path dir_;
    std::string saved_;
};

}  // namespace bb::test
