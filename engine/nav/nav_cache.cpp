#include "engine/nav/nav_cache.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rg::nav_detail {

namespace {

constexpr char magic[4] = {'R', 'G', 'N', 'V'};
constexpr std::uint32_t format_version = 1;
constexpr std::size_t header_size = 4 + 4 + 8 + 8 + 8;

struct Fnv1a {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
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

template <class T>
void put(std::vector<std::uint8_t>& out, T v) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof v);
}
template <class T>
T get(const std::vector<std::uint8_t>& in, std::size_t at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

}  // namespace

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
    for (float v : {s.agent_radius, s.agent_height, s.max_climb, s.max_slope_degrees, s.cell_size, s.cell_height,
                    s.min_region_area})
        f.value(v);
    return f.h;
}

CacheRead read_cache_file(const std::filesystem::path& file, std::uint64_t expected_hash) {
    CacheRead out;
    std::ifstream in(file, std::ios::binary);
    if (!in) return out;
    out.found = true;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    if (size != bytes.size() - header_size) {
        out.error = "mesh data is " + std::to_string(bytes.size() - header_size) + " bytes, header says " +
                    std::to_string(size);
        return out;
    }
    if (get<std::uint64_t>(bytes, 24) != checksum(bytes.data() + header_size, size)) {
        out.error = "checksum mismatch in the mesh data";
        return out;
    }
    out.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header_size), bytes.end());
    return out;
}

std::string write_cache_file(const std::filesystem::path& file, std::uint64_t hash, const std::vector<std::uint8_t>& data) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(header_size + data.size());
    bytes.insert(bytes.end(), magic, magic + sizeof magic);
    put(bytes, format_version);
    put(bytes, hash);
    put(bytes, static_cast<std::uint64_t>(data.size()));
    put(bytes, checksum(data.data(), data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());

    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + temp.string() + " for writing";
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return "writing " + temp.string() + " failed";
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) return "renaming " + temp.string() + " failed: " + ec.message();
    return {};
}

}  // namespace rg::nav_detail
