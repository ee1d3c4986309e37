/*
 * Puts regular files, folders, links and a fifo into a temporary folder and checks what
 * read_whole_file says about each. A result carries a status, the kind of thing found, a size and
 * the bytes, and the bytes are filled only when the status is read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/read_whole_file.hpp"

namespace rg::test {
namespace {

namespace fs = std::filesystem;

class WholeFileRead : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path folder = fs::temp_directory_path() / ("rg_whole_file_" + std::to_string(::getpid()));

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so it is closed and its bytes are written out before the path
        // is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
};

// Everything that can stand at a path, read with a ten-byte limit. None of them may block.
TEST_F(WholeFileRead, OnlyARegularFileWithinTheLimitIsReadAndEverythingElseSaysWhatItIs) {
    write("ten", "0123456789");
    write("eleven", "0123456789A");
    fs::create_directory(folder / "folder");
    // Nobody writes to this fifo, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_symlink(folder / "ten", folder / "link");
    fs::create_symlink(folder / "loop_a", folder / "loop_b");
    fs::create_symlink(folder / "loop_b", folder / "loop_a");
    // This device never reaches an end of file, so it has to be recognised by its kind and not
    // read until it stops.
    fs::create_symlink("/dev/zero", folder / "zero");

    using S = WholeFile::Status;
    struct Case {
        const char* name;
        bool follow_links;
        S status;
        FileKind kind;
        std::uintmax_t size;
    };
    // The limit is inclusive: ten bytes pass and eleven do not, though the size of 11 is still
    // reported. The same link gives two answers: followed, it is the file "ten"; not followed, it
    // is a symbolic link.
    const Case cases[] = {
        {"ten", true, S::read, FileKind::regular, 10},
        {"eleven", true, S::too_large, FileKind::regular, 11},
        {"absent", true, S::missing, FileKind::none, 0},
        {"absent/deeper", true, S::missing, FileKind::none, 0},
        {"ten/deeper", true, S::missing, FileKind::none, 0},
        {"folder", true, S::not_a_file, FileKind::folder, 0},
        {"fifo", true, S::not_a_file, FileKind::fifo, 0},
        {"zero", true, S::not_a_file, FileKind::character_device, 0},
        {"loop_a", true, S::not_a_file, FileKind::link_loop, 0},
        {"link", true, S::read, FileKind::regular, 10},
        {"link", false, S::not_a_file, FileKind::symbolic_link, 0},
    };
    for (const Case& c : cases) {
        const WholeFile got = read_whole_file(folder / c.name, {.max_bytes = 10, .follow_links = c.follow_links});
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.kind, c.kind) << c.name;
        EXPECT_EQ(got.size, c.size) << c.name;
        EXPECT_EQ(got.bytes, c.status == S::read ? "0123456789" : "") << c.name;
    }
}

TEST_F(WholeFileRead, AFileTheSystemWillNotOpenGivesTheSystemsReason) {
    // Permission bits do not stop root, so the open would succeed and there would be no reason to
    // check.
    if (::geteuid() == 0) GTEST_SKIP() << "root opens any file";
    const fs::path file = write("locked", "secret");
    fs::permissions(file, fs::perms::none);
    const WholeFile got = read_whole_file(file, {.max_bytes = 100});
    EXPECT_EQ(got.status, WholeFile::Status::cannot_open);
    EXPECT_EQ(got.reason, "Permission denied");
}

TEST_F(WholeFileRead, AnEmptyFileIsReadAsNoBytes) {
    // An empty file fits even a limit of zero.
    const WholeFile got = read_whole_file(write("empty", ""), {.max_bytes = 0});
    EXPECT_TRUE(got.ok());
    EXPECT_EQ(got.size, 0u);
}

}  // namespace
}  // namespace rg::test
