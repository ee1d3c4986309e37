/*
 * Keys a baked mesh by a hash of its build input and moves the tile data to and from disk under
 * that key. Reading loads the whole file and hands it to the parser, which checks the header and
 * then the data before releasing a copy. Writing lays the complete file out in memory first, then
 * puts it in place through a temporary. The parser's fixed offsets and the builder's order of
 * writes describe the same 32-byte header, so the two must change together.
 */
#include "engine/nav/nav_cache.hpp"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/read_whole_file.hpp"
#include "engine/nav/nav_tile_check.hpp"

namespace rg::nav_detail {

namespace {

constexpr char magic[4] = {'R', 'G', 'N', 'V'};
// Stored in the header and also mixed into the input hash. Raise it when the layout changes, so
// that older files are refused and baked again.
constexpr std::uint32_t format_version = 1;
constexpr std::size_t header_size = cache_header_size;
static_assert(max_cache_file_size <= 0x7fffffff, "Detour keeps a tile's size in an int");

// Running hash over bytes in order. Feeding a block in pieces gives the same result as feeding it
// whole, so lengths must be hashed separately where a boundary matters.
struct Fnv1a {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so T must have no padding, whose contents are unspecified.
    // That is why hash_input feeds a NavLink field by field.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

std::uint64_t checksum(const std::uint8_t* data, std::size_t n) {
    Fnv1a f;
    f.bytes(data, n);
    return f.h;
}

// Copies the value out because an offset in a byte vector need not be aligned for T. There is no
// bounds check: the caller must know that `at + sizeof(T)` fits. Values are in the machine's own
// byte order.
template <class T>
T get(const std::vector<std::uint8_t>& in, std::size_t at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

}  // namespace

// Depends on order: the same triangles listed differently give another hash, which costs a new
// bake. Each array's count goes in before its contents, so data cannot shift between vertices and
// indices unnoticed.
std::uint64_t hash_input(const NavBuildInput& input) {
    Fnv1a f;
    f.value(format_version);
    f.value(input.vertices().size());
    f.bytes(input.vertices().data(), input.vertices().size() * sizeof(float));
    f.value(input.indices().size());
    f.bytes(input.indices().data(), input.indices().size() * sizeof(int));
    for (const NavLink& l : input.links()) {
        f.value(l.id);
        f.value(l.start);
        f.value(l.end);
        f.value(l.bidirectional);
        f.value(l.radius);
    }
    const NavBuildSettings& s = input.settings;
    // A setting added to NavBuildSettings must be added here too, or changing it would still match
    // the old cache.
    for (float v : {s.agent_radius, s.agent_height, s.max_climb, s.max_slope_degrees, s.cell_size, s.cell_height,
                    s.min_region_area})
        f.value(v);
    return f.h;
}

CacheRead read_cache_file(const std::filesystem::path& file, std::uint64_t expected_hash) {
    CacheRead out;
    WholeFile read = read_whole_file(file, {.max_bytes = max_cache_file_size});
    // The one outcome with `found` false and no error.
    if (read.status == WholeFile::Status::missing) return out;
    out.found = true;
    switch (read.status) {
        case WholeFile::Status::read: break;
        case WholeFile::Status::missing: return out;
        case WholeFile::Status::not_a_file:
            // A symlink loop has no target to protect, so `leave_alone` stays false and only the
            // error is reported.
            if (read.kind == FileKind::link_loop) {
                out.error = "cannot open it: " + read.reason;
                return out;
            }
            out.leave_alone = true;
            out.error = "not a regular file";
            return out;
        case WholeFile::Status::too_large:
            out.error = "larger than the cache file limit of " + std::to_string(max_cache_file_size / (1024 * 1024)) +
                        " MiB (" + std::to_string(read.size) + " bytes)";
            return out;
        case WholeFile::Status::cannot_open: out.error = "cannot open it: " + read.reason; return out;
        case WholeFile::Status::cannot_read: out.error = "cannot read it: " + read.reason; return out;
    }
    const std::vector<std::uint8_t> bytes(read.bytes.begin(), read.bytes.end());
    return parse_cache_bytes(bytes, expected_hash);
}

// The checks run in a needed order: the length test makes the fixed-offset reads valid, and the
// size test makes the checksum's range valid. Each failure returns with `data` still empty.
CacheRead parse_cache_bytes(const std::vector<std::uint8_t>& bytes, std::uint64_t expected_hash) {
    CacheRead out;
    out.found = true;
    if (bytes.size() < header_size) {
        out.error = "shorter than its header (" + std::to_string(bytes.size()) + " bytes)";
        return out;
    }
    if (std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
        out.error = "not a navigation cache file (bad magic at byte 0)";
        return out;
    }
    if (const auto v = get<std::uint32_t>(bytes, 4); v != format_version) {
        out.error = "format version " + std::to_string(v) + ", expected " + std::to_string(format_version);
        return out;
    }
    if (get<std::uint64_t>(bytes, 8) != expected_hash) {
        out.error = "made from other geometry (input hash differs)";
        return out;
    }
    const auto size = get<std::uint64_t>(bytes, 16);
    // The subtraction cannot wrap, as the length was tested above. The match is exact: a 1032-byte
    // file must say 1000, so both cut-off files and trailing bytes are refused.
    if (size != bytes.size() - header_size) {
        out.error = "mesh data is " + std::to_string(bytes.size() - header_size) + " bytes, header says " +
                    std::to_string(size);
        return out;
    }
    // Covers the tile data only; the header fields are checked one by one above.
    if (get<std::uint64_t>(bytes, 24) != checksum(bytes.data() + header_size, size)) {
        out.error = "checksum mismatch in the mesh data";
        return out;
    }
    // A matching checksum proves only that the file is as it was written, not who wrote it.
    if (std::string why = check_tile_data(bytes.data() + header_size, size); !why.empty()) {
        out.error = "bad mesh data: " + why;
        return out;
    }
    out.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header_size), bytes.end());
    return out;
}

std::vector<std::uint8_t> cache_file_bytes(std::uint64_t hash, const std::vector<std::uint8_t>& data) {
    // Sized once and filled at offsets: growing it piece by piece trips g++ 12's bounds
    // warnings at -O2 (false alarms, but the release build treats warnings as errors).
    std::vector<std::uint8_t> bytes(header_size + data.size());
    std::size_t at = 0;
    // Appends at the running offset without a bounds check; the five header writes must add up to
    // header_size, as the assert below confirms.
    const auto write = [&](const void* from, std::size_t n) {
        std::memcpy(bytes.data() + at, from, n);
        at += n;
    };
    const auto version = format_version;
    // Fixed at 64 bits, so the field takes 8 bytes whatever the width of size_t.
    const auto size = static_cast<std::uint64_t>(data.size());
    const auto sum = checksum(data.data(), data.size());
    write(magic, sizeof magic);
    write(&version, sizeof version);
    write(&hash, sizeof hash);
    write(&size, sizeof size);
    write(&sum, sizeof sum);
    assert(at == header_size);
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!data.empty()) std::memcpy(bytes.data() + header_size, data.data(), data.size());
    return bytes;
}

std::string write_cache_file(const std::filesystem::path& file, std::uint64_t hash, const std::vector<std::uint8_t>& data) {
    // Taking the header off the limit, rather than adding it to the data size, cannot overflow.
    // The largest data accepted is 67108864 - 32 = 67108832 bytes.
    if (data.size() > max_cache_file_size - header_size)
        return "the mesh data (" + std::to_string(data.size()) + " bytes) would make " + file.string() +
               " larger than the cache file limit of " + std::to_string(max_cache_file_size / (1024 * 1024)) + " MiB";
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, opening the temporary fails
    // and that is reported.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::vector<std::uint8_t> bytes = cache_file_bytes(hash, data);

    std::filesystem::path temp = file;
    // The temporary sits beside the target, so the rename stays within one filesystem.
    temp += ".tmp";
    // A leftover temporary is ours to replace, whatever it is (a FIFO would block the open);
    // a folder there is not removed, and the open below fails.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(temp, ec))) std::filesystem::remove(temp, ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + temp.string() + " for writing";
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out buffered write errors such as a full disk while the old cache is
        // still in place. The block then closes the stream before the rename.
        if (!out.flush()) return "writing " + temp.string() + " failed";
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) return "renaming " + temp.string() + " failed: " + ec.message();
    return {};
}

}  // namespace rg::nav_detail
