/*
 * Gives each test derived from the fixture its own folder from mkdtemp. The gtest runner calls
 * SetUp before the test body and TearDown after it, so the accessors are meaningful only in
 * between. The file helpers are static and open files in binary mode, so bytes pass through
 * unchanged.
 */
#pragma once
// A fresh folder per test, removed afterwards, plus small file helpers the prefs tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rg::test {

class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "rg_prefs_XXXXXX").string();
        // mkdtemp fills in the six X characters in place, so it needs a writable buffer, and
        // folder_ is taken from that buffer afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path prefs_file() const { return folder_ / "prefs.json"; }

    static std::string read_text(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write_text(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    /// Names of everything in the folder, sorted.
    std::vector<std::string> folder_contents() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // directory_iterator yields entries in no set order.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace rg::test
