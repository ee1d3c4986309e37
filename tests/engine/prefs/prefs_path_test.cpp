// What may sit at the preference path: nothing, a file, a link to a file, or something the store
// must leave exactly as it is.

#include "engine/prefs/prefs.hpp"

#include "prefs_test_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;
using test::PrefsFolderTest;

// Written on one line, unlike the store's own indented layout, so even a rewrite with the same
// values would change the text.
const std::string saved_store =
    R"({"format": "rearguard-prefs", "version": 1, "values": {"CompletedLevel_1": {"int": 90}}})";

/// Every entry under `folder`, one per line: its name, its type, where a link points and what a
/// file holds. Links are not followed.
std::string describe_tree(const fs::path& folder, const fs::path& root = {}) {
    // The first call has no root and uses its own folder. Deeper calls pass that folder on, so a
    // nested file is listed as "inside/note" and not just "note".
    const fs::path base = root.empty() ? folder : root;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder)) paths.push_back(entry.path());
    // The order of a directory listing is unspecified, and two descriptions of the same folder
    // must compare equal.
    std::sort(paths.begin(), paths.end());
    std::string text;
    for (const auto& path : paths) {
        // Looks at the link itself. Following it would describe the target instead, and a dangling
        // link or a loop has none to describe.
        const fs::file_status status = fs::symlink_status(path);
        text += path.lexically_relative(base).string() + " " + std::to_string(static_cast<int>(status.type()));
        if (fs::is_symlink(status)) text += " -> " + fs::read_symlink(path).string();
        // Only regular files are opened: opening a FIFO to read would block until someone opened
        // it for writing.
        if (fs::is_regular_file(status)) {
            std::ifstream in(path, std::ios::binary);
            text += " \"" + std::string(std::istreambuf_iterator<char>(in), {}) + "\"";
        }
        text += "\n";
        // A link to a folder does not count as a folder here, so the recursion cannot leave the
        // tree or run in circles.
        if (fs::is_directory(status)) text += describe_tree(path, base);
    }
    return text;
}

// Binding is what creates the entry in the file system. Returns false if any step fails, which the
// calling case turns into a test failure.
bool make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The path must leave room for a terminating zero, so a name that fills the whole array is
    // refused too. A very deep temporary folder can run into this.
    if (name.size() >= sizeof address.sun_path) return ::close(fd), false;
    // Copies no terminator; the zeroes from the initialisation of the address supply it.
    name.copy(address.sun_path, name.size());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);  // the socket's file stays behind
    return bound;
}

class PrefsAtPath : public PrefsFolderTest {
protected:
    /// Opens the store on whatever `prefs_file()` holds, uses it as the game would, and checks that
    /// it said once what is there and then left the folder exactly as it was.
    void expect_left_alone(const std::string& what_is_there) {
        const std::string before = describe_tree(folder());
        // Declared outside the block so that it outlives the store and also catches what the
        // destructor reports.
        Log log;
        {
            Prefs prefs(log);
            prefs.open(prefs_file());
            EXPECT_FALSE(prefs.has_key("CompletedLevel_1"));
            // Without an unsaved change the flushes below would have nothing to write, and leaving
            // the path alone would prove little.
            prefs.set_int("ShownHelp", 1);
            for (int frame = 0; frame < 3; ++frame) prefs.flush();
            EXPECT_EQ(prefs.get_int("ShownHelp"), 1) << "the values stay in memory";
        }  // the destructor flushes too
        EXPECT_EQ(describe_tree(folder()), before) << "nothing is moved, written or left behind";
        // One line for the open, three flushes and the destructor together: a store that cannot
        // save must not repeat itself every frame.
        ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.texts());
        const LogLine& line = log.lines()[0];
        EXPECT_EQ(line.level, LogLevel::error);
        // The semicolon closes the description, so the text has to match to its end and not merely
        // begin the same way.
        EXPECT_NE(line.text.find("cannot use " + prefs_file().string() + ": it is " + what_is_there + ";"),
                  std::string::npos)
            << line.text;
    }
};

struct NotAFileCase {
    const char* name;
    // Puts the object at "file", using "folder" for anything it needs beside it. False means that
    // the system refused to make it.
    std::function<bool(const fs::path& file, const fs::path& folder)> make;
    const char* what_is_there;
};

TEST_F(PrefsAtPath, AnythingButAFileAtThePathIsReportedAndLeftAlone) {
    const NotAFileCase cases[] = {
        {"folder",
         [](const fs::path& file, const fs::path&) {
             // The folder has something in it, so the comparison also covers content further down.
             fs::create_directories(file / "inside");
             write_text(file / "inside" / "note", "mine");
             return true;
         },
         "a folder"},
        {"FIFO", [](const fs::path& file, const fs::path&) { return ::mkfifo(file.c_str(), 0600) == 0; },
         "a FIFO (named pipe)"},
        {"socket", [](const fs::path& file, const fs::path&) { return make_socket(file); }, "a socket"},
        {"dangling link",
         [](const fs::path& file, const fs::path&) {
             // The folder "gone" does not exist either. The store creates missing folders for a
             // path of its own, but must not do so for the target of a dangling link.
             fs::create_symlink("gone/prefs.json", file);
             return true;
         },
         "a symbolic link to gone/prefs.json, which does not exist"},
        {"link loop",
         [](const fs::path& file, const fs::path& folder) {
             fs::create_symlink("other.json", file);
             // Closes the circle: prefs.json leads to other.json, which leads back to prefs.json.
             // This depends on the name that the fixture gives its file.
             fs::create_symlink("prefs.json", folder / "other.json");
             return true;
         },
         "a symbolic link to other.json, which goes round in a loop"},
        {"link to a folder",
         [](const fs::path& file, const fs::path& folder) {
             fs::create_directories(folder / "saves");
             fs::create_symlink("saves", file);
             return true;
         },
         "a symbolic link to saves, which is a folder"},
        {"link to a device",
         [](const fs::path& file, const fs::path&) {
             fs::create_symlink("/dev/null", file);
             return true;
         },
         "a symbolic link to /dev/null, which is a character device"},
        {"link to a FIFO",
         [](const fs::path& file, const fs::path& folder) {
             // A link may be made before its target exists, so the order of these two steps does
             // not matter.
             fs::create_symlink("pipe", file);
             return ::mkfifo((folder / "pipe").c_str(), 0600) == 0;
         },
         "a symbolic link to pipe, which is a FIFO (named pipe)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(prefs_file(), folder()));
        expect_left_alone(c.what_is_there);
        // The next case needs the path free, since creating a link over an existing entry fails.
        // Removal does not follow links, so /dev/null and other targets outside the folder are not
        // touched.
        for (const auto& name : folder_contents()) fs::remove_all(folder() / name);
    }
}

TEST_F(PrefsAtPath, DeviceNodeAtThePathIsReportedAndLeftAlone) {
    // Making a device node takes a privilege that ordinary users lack on Linux, so a refusal skips
    // the test instead of failing it.
    if (::mknod(prefs_file().c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "this system does not let the test make a device node; a link to /dev/null stands in above";
    expect_left_alone("a character device");
}

TEST_F(PrefsAtPath, FirstStartCreatesTheFileAtTheFirstWrite) {
    Log log;
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        // Opening alone leaves no trace; the file appears only when the destructor saves the value
        // set below.
        EXPECT_TRUE(folder_contents().empty());
        prefs.set_int("ShownHelp", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(prefs_file())));
    EXPECT_EQ(log.lines().size(), 0u);
}

struct LinkCase {
    const char* name;
    /// Makes `file` lead to `target` through one or more links.
    std::function<void(const fs::path& file, const fs::path& folder, const fs::path& target)> make;
};

TEST_F(PrefsAtPath, LinkedFileIsReadAndWrittenThroughToItsTarget) {
    const LinkCase cases[] = {
        {"relative link", [](const fs::path& file, const fs::path&, const fs::path&) {
             // A relative target is resolved from the folder that holds the link, not from the
             // working directory, and it has to name the same file as "target" in the loop below.
             fs::create_symlink("dotfiles/rearguard.json", file);
         }},
        {"chain of links", [](const fs::path& file, const fs::path& folder, const fs::path& target) {
             // Two steps, both with absolute paths: prefs.json leads to middle.json, and that
             // leads to the target.
             fs::create_symlink(folder / "middle.json", file);
             fs::create_symlink(target, folder / "middle.json");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder() / "dotfiles" / "rearguard.json";
        fs::create_directories(target.parent_path());
        write_text(target, saved_store);
        c.make(prefs_file(), folder(), target);
        const std::string links_before = describe_tree(folder());

        Log log;
        {
            Prefs prefs(log);
            prefs.open(prefs_file());
            EXPECT_EQ(prefs.get_int("CompletedLevel_1"), 90);
            prefs.set_int("checkpoint2", 4);
            prefs.flush();
            // Shows that the explicit flush did the saving, so the destructor has nothing left to
            // write.
            EXPECT_FALSE(prefs.dirty());
        }
        EXPECT_EQ(log.lines().size(), 0u) << ::testing::PrintToString(log.texts());
        EXPECT_NE(read_text(target).find("checkpoint2"), std::string::npos) << "the target holds the new values";
        // The links are untouched and nothing else appeared: only the target's content changed.
        write_text(target, saved_store);
        // With the old content put back, a difference can only come from the tree itself, such as
        // a link replaced by a regular file or a forgotten temporary file.
        EXPECT_EQ(describe_tree(folder()), links_before);

        for (const auto& name : folder_contents()) fs::remove_all(folder() / name);
    }
}

TEST_F(PrefsAtPath, LinkedDamagedFileIsMovedAsideBesideItsTargetAndTheLinkKept) {
    const fs::path target = folder() / "dotfiles" / "rearguard.json";
    fs::create_directories(target.parent_path());
    write_text(target, "{ not json");
    fs::create_symlink(target, prefs_file());

    Log log;
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        ASSERT_EQ(log.count(LogLevel::warning), 1u);
        // The copy takes its name from the target, so it lies in the target's folder and not next
        // to the link.
        EXPECT_NE(log.lines()[0].text.find(target.string() + ".damaged-1"), std::string::npos) << log.lines()[0].text;
        prefs.flush();  // the link points at a file again at once, even with nothing set
    }
    EXPECT_EQ(read_text(target.string() + ".damaged-1"), "{ not json");
    EXPECT_EQ(fs::read_symlink(prefs_file()), target);
    EXPECT_TRUE(fs::is_regular_file(target));

    Prefs reopened(log);
    reopened.open(prefs_file());
    // The count includes the warning from the first open, so one line means that this open added
    // none.
    EXPECT_EQ(log.lines().size(), 1u) << "the next start finds a healthy file: " << ::testing::PrintToString(log.texts());
}

TEST_F(PrefsAtPath, RewrittenFileKeepsItsMode) {
    const fs::path target = folder() / "real.json";
    for (const fs::path& opened : {prefs_file(), folder() / "link.json"}) {
        // A file created afresh under the common umask 022 would get 0644, which is none of these,
        // so a lost mode is noticed.
        for (const mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0664}}) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
            SCOPED_TRACE(opened.filename().string() + " mode " + octal);
            // The file that really holds the data: the opened path itself, or the target when a
            // link is opened.
            const fs::path file = opened == prefs_file() ? prefs_file() : target;
            write_text(file, saved_store);
            // Set explicitly because the umask would take bits away from a mode given at creation.
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
            if (opened != prefs_file()) fs::create_symlink(target, opened);

            Log log;
            Prefs prefs(log);
            prefs.open(opened);
            prefs.set_int("checkpoint1", static_cast<int>(mode));
            prefs.flush();
            // Proves that the file was written. Had the save failed, the mode would be unchanged
            // for the wrong reason.
            ASSERT_FALSE(prefs.dirty());
            EXPECT_NE(read_text(file).find("checkpoint1"), std::string::npos);
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            // The mask drops the file type, which shares this field with the permission bits.
            EXPECT_EQ(info.st_mode & 07777, mode);
            // The store is still alive here, but it has no unsaved change, so its destructor does
            // not bring the file back.
            for (const auto& name : folder_contents()) fs::remove_all(folder() / name);
        }
    }
}

}  // namespace
}  // namespace rg
