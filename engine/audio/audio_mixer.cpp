/*
 * Reads a mixer description into a tree of volume groups and works out the gain of a group within
 * it. parse_audio_mixer checks the outer object, then read_groups adds the groups in file order,
 * parents before children. The first error ends the parse, and the partly filled mixer is dropped
 * instead of being returned.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/content_text.hpp"

namespace rg {

float db_to_linear(float db) {
    // Written as a negated comparison so that NaN also gives silence. Above the floor, -20 dB
    // gives 0.1 and 0 dB gives 1.
    if (!(db > -80.0f)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float linear_to_db(float gain) {
    // A gain of 0.0001 is exactly -80 dB, so both conversions share one floor, and zero, negative
    // or NaN input never reaches the logarithm.
    if (!(gain > 0.0001f)) return -80.0f;
    return 20.0f * std::log10(gain);
}

// NaN is handled apart because clamp would let it through.
void AudioMixerGroup::set_volume(float gain) { volume_ = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 4.0f); }

// Multiplies the volumes from this group up to the root: 0.5 under a parent at 0.5 under a root at
// 1 gives 0.25, and a parent at 0 silences everything below it. The product is not clamped, so it
// can exceed 4.
float AudioMixerGroup::effective_gain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= g->volume_;
    return gain;
}

AudioMixerGroup& AudioMixer::add_group(std::string name, const AudioMixerGroup* parent) {
    assert(!find_group(name) && "mixer group names are unique");
    // Each group is allocated on its own, so returned references and parent pointers stay valid as
    // groups_ grows.
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), parent));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::find_group(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

namespace {

using nlohmann::json;

// Returns the reason for a failure, or an empty string, and leaves in `place` the JSON pointer of
// the faulty spot, such as "/groups/2/volume". Groups added before a failure stay in `mixer`.
std::string read_groups(const json& root, AudioMixer& mixer, std::string& place) {
    auto groups = root.find("groups");
    if (groups == root.end()) return "missing member 'groups'";
    place = "/groups";
    if (!groups->is_array() || groups->empty()) return "expected a non-empty array of groups";
    for (std::size_t i = 0; i < groups->size(); ++i) {
        const json& g = (*groups)[i];
        place = "/groups/" + std::to_string(i);
        if (!g.is_object()) return "expected an object";
        for (const auto& [key, value] : g.items()) {
            (void)value;
            if (key != "name" && key != "parent" && key != "volume" && key != "volume_db") {
                place += "/" + pointer_step(key);
                return "unknown member '" + key + "'";
            }
        }
        auto name = g.find("name");
        if (name == g.end()) return "missing member 'name'";
        if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
            place += "/name";
            return "expected a group name";
        }
        const std::string& group_name = name->get_ref<const std::string&>();
        if (mixer.find_group(group_name)) {
            place += "/name";
            return "a second group called '" + group_name + "'";
        }
        const AudioMixerGroup* parent = nullptr;
        auto p = g.find("parent");
        if (i == 0 && p != g.end()) {
            place += "/parent";
            return "the first group is the root and has no parent";
        }
        if (i > 0) {
            if (p == g.end()) return "missing member 'parent'";
            // Only groups already added can be found, so a group cannot name itself or a later
            // one. That rules out cycles, and the walk in effective_gain comes to an end.
            if (!p->is_string() || !(parent = mixer.find_group(p->get<std::string>()))) {
                place += "/parent";
                return "the parent must name a group listed before this one";
            }
        }
        if (g.contains("volume") && g.contains("volume_db")) return "give 'volume' or 'volume_db', not both";
        float gain = 1.0f;
        if (auto v = g.find("volume"); v != g.end()) {
            place += "/volume";
            // The same range as the clamp in set_volume, so an accepted value is not altered
            // there.
            if (!v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() <= 4.0)) return "must be a number in [0, 4]";
            gain = v->get<float>();
        } else if (auto db = g.find("volume_db"); db != g.end()) {
            place += "/volume_db";
            // The upper limit of 12 dB is a gain of about 3.98, just inside the limit of 4 in
            // set_volume.
            if (!db->is_number() || !(db->get<double>() >= -80.0 && db->get<double>() <= 12.0))
                return "must be a number in [-80, 12]";
            gain = db_to_linear(db->get<float>());
        }
        // Added only after every check on this entry has passed.
        mixer.add_group(group_name, parent).set_volume(gain);
    }
    return {};
}

}  // namespace

AudioMixerResult parse_audio_mixer(std::string_view text, std::string_view file) {
    AudioMixerResult result;
    ContentDocument doc = parse_content_text(text, file);
    if (!doc.ok()) {
        result.error = doc.error;
        return result;
    }
    auto fail = [&](const std::string& place, const std::string& reason) {
        result.error = std::string(file) + ": " + (place.empty() ? "/" : place) + ": " + reason;
        return result;
    };
    const json& root = doc.root;
    if (!root.is_object()) return fail("", "expected an object");
    for (const auto& [key, value] : root.items()) {
        (void)value;
        if (key != "mixer" && key != "groups") return fail("/" + pointer_step(key), "unknown member '" + key + "'");
    }
    auto name = root.find("mixer");
    if (name == root.end()) return fail("", "missing member 'mixer'");
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) return fail("/mixer", "expected a mixer name");
    auto mixer = std::make_shared<AudioMixer>(name->get<std::string>());
    std::string place;
    // read_groups fills `place` before it returns an error, so fail gets the position that belongs
    // to the reason.
    if (auto err = read_groups(root, *mixer, place); !err.empty()) return fail(place, err);
    result.mixer = std::move(mixer);
    return result;
}

}  // namespace rg
