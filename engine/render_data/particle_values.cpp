/*
 * Samples the particle value types and converts them to and from JSON. Each codec read builds its
 * result in a local and assigns the caller's value only after its checks pass, so a failed read
 * leaves that value as it was. An empty string means success; nested errors gain a prefix on the
 * way out, as in "key 2: time: must be between 0 and 1".
 */
#include "engine/render_data/particle_values.hpp"
#include "engine/render_data/particle_values_codec.hpp"

#include "engine/random/random.hpp"

namespace rg {

float FloatRange::draw(Random& random) const {
    if (min == max) return min;
    return random.range(min, max);
}

// Walks to the first key at or after t and blends from the key before it: between keys at 0.5 and
// 1, t = 0.75 is halfway. Two inner keys with the same time make a hard step, showing the first of
// them at that exact time and the second just past it.
Color ColorGradient::evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ColorKey& a = keys[i - 1];
        const ColorKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

std::string FieldCodec<FloatRange>::read(const json& j, FloatRange& v, FieldReadContext& ctx) {
    if (j.is_number()) {
        float x = 0.0f;
        if (auto err = FieldCodec<float>::read(j, x, ctx); !err.empty()) return err;
        v = FloatRange::constant(x);
        return {};
    }
    float pair[2];
    if (auto err = codec_detail::read_floats<2>(j, pair, "a number or [min, max]"); !err.empty()) return err;
    // Equal ends pass and act as a constant.
    if (pair[0] > pair[1]) return "range [min, max] has min above max";
    v = FloatRange{pair[0], pair[1]};
    return {};
}

json FieldCodec<FloatRange>::write(const FloatRange& v) {
    // A constant collapses to a plain number, so [2, 2] is saved as 2 and reads back equal.
    if (v.min == v.max) return v.min;
    return json::array({v.min, v.max});
}

namespace {

/// Reads member `name` of `j` into `out` if present; "" or "<name>: <reason>".
template <class F>
std::string read_member(const json& j, const char* name, F& out, FieldReadContext& ctx) {
    auto it = j.find(name);
    // An absent member is no error; `out` keeps the default it came with.
    if (it == j.end()) return {};
    if (auto err = FieldCodec<F>::read(*it, out, ctx); !err.empty()) return std::string(name) + ": " + err;
    return {};
}

// Refuses a misspelt member by name, where read_member alone would take it for absent and keep the
// default.
std::string check_only_members(const json& j, std::initializer_list<std::string_view> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) return "unknown member \"" + it.key() + "\"";
    }
    return {};
}

}  // namespace

std::string FieldCodec<ParticleBurst>::read(const json& j, ParticleBurst& v, FieldReadContext& ctx) {
    if (!j.is_object()) return codec_detail::expected("a burst {\"time\", \"count\", \"cycles\", \"interval\"}", j);
    if (auto err = check_only_members(j, {"time", "count", "cycles", "interval"}); !err.empty()) return err;
    ParticleBurst b;
    // All four reads run before the loop looks at the results, so with several bad members the
    // first in this order is reported.
    for (auto err : {read_member(j, "time", b.time, ctx), read_member(j, "count", b.count, ctx),
                     read_member(j, "cycles", b.cycles, ctx), read_member(j, "interval", b.interval, ctx)})
        if (!err.empty()) return err;
    if (b.time < 0.0f) return "time: must not be negative";
    if (b.count < 0) return "count: must not be negative";
    if (b.cycles < 0) return "cycles: must not be negative";
    // A single firing has no gap to wait for, so cycles 1 accepts interval 0, while cycles 3 or
    // the repeating 0 needs a positive one.
    if (b.cycles != 1 && b.interval <= 0.0f) return "interval: must be above 0 for a repeating burst";
    v = b;
    return {};
}

json FieldCodec<ParticleBurst>::write(const ParticleBurst& v) {
    return json{{"time", v.time}, {"count", v.count}, {"cycles", v.cycles}, {"interval", v.interval}};
}

std::string FieldCodec<ColorGradient>::read(const json& j, ColorGradient& v, FieldReadContext& ctx) {
    if (!j.is_array()) return codec_detail::expected("a list of {\"time\", \"color\"} keys", j);
    ColorGradient g;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& item = j[i];
        const std::string where = "key " + std::to_string(i) + ": ";
        if (!item.is_object()) return where + codec_detail::expected("{\"time\", \"color\"}", item);
        if (auto err = check_only_members(item, {"time", "color"}); !err.empty()) return where + err;
        ColorKey key;
        if (auto err = read_member(item, "time", key.time, ctx); !err.empty()) return where + err;
        if (auto err = read_member(item, "color", key.color, ctx); !err.empty()) return where + err;
        if (key.time < 0.0f || key.time > 1.0f) return where + "time: must be between 0 and 1";
        // Equal times are allowed; evaluate relies on the order because it stops at the first key
        // not before t.
        if (!g.keys.empty() && key.time < g.keys.back().time) return where + "time: keys must be in time order";
        g.keys.push_back(key);
    }
    v = std::move(g);
    return {};
}

json FieldCodec<ColorGradient>::write(const ColorGradient& v) {
    json out = json::array();
    for (const ColorKey& k : v.keys) out.push_back(json{{"time", k.time}, {"color", FieldCodec<Color>::write(k.color)}});
    return out;
}

}  // namespace rg
