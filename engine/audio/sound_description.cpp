/*
 * Turns the JSON text of a sound description into a mono clip of float samples. read_description
 * checks the parsed text and fills a Description, then render_layer adds one layer after another
 * into a shared buffer of zeros, hit by hit through render_hit. The overhang of a loop is folded
 * back onto the start, and the overall gain and the clamp come last. The first bad value throws a
 * Fault, which synthesize_sound turns into an error message, so the readers need no error returns.
 */
#include "engine/audio/sound_description.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_text.hpp"

namespace rg {

namespace {

using nlohmann::json;

enum class Wave { sine, square, saw, triangle, noise };

struct Envelope {
    double attack = 0, decay = 0, sustain = 1, release = 0;
};

struct Layer {
    Wave wave = Wave::sine;
    double freq_start = 0, freq_end = 0;
    double gain = 1, start = 0, duration = 0, duty = 0.5, lowpass = 0;
    bool has_envelope = false;
    Envelope envelope;
    /// Seconds between the starts of repeated hits and how many hits in all (1: played once).
    double every = 0;
    int count = 1;
    /// One frequency per hit, cycling; 0 is a rest. Empty: every hit plays `freq`.
    std::vector<double> notes;
};

struct Description {
    double length = 0, gain = 1, loop_crossfade = 0;
    int sample_rate = 48000;
    std::uint32_t seed = 1;
    std::vector<Layer> layers;
};

// Not derived from std::exception, so synthesize_sound needs a catch of its own for it. `pointer`
// is the JSON pointer to the bad value, empty for the root.
struct Fault {
    std::string pointer;
    std::string reason;
};
[[noreturn]] void fail(std::string pointer, std::string reason) { throw Fault{std::move(pointer), std::move(reason)}; }

// Both overloads extend a pointer by one step as the readers descend: at("/layers", 2) gives
// "/layers/2".
std::string at(const std::string& ptr, std::string_view key) { return ptr + "/" + pointer_step(key); }
std::string at(const std::string& ptr, std::size_t index) { return ptr + "/" + std::to_string(index); }

std::string kind_of(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}

void expect_members(const json& j, const std::string& ptr, std::initializer_list<std::string_view> known) {
    if (!j.is_object()) fail(ptr, "expected an object, found " + kind_of(j));
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (std::find(known.begin(), known.end(), key) == known.end()) fail(at(ptr, key), "unknown member '" + key + "'");
    }
}

/// "30" rather than "30.0" in messages; fractions as JSON writes them.
std::string shown(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return json(v).dump();
}

double number_in(const json& j, const std::string& ptr, double lo, double hi, bool lo_open = false) {
    if (!j.is_number()) fail(ptr, "expected a number, found " + kind_of(j));
    const double v = j.get<double>();
    const bool below = lo_open ? !(v > lo) : !(v >= lo);
    if (!std::isfinite(v) || below || v > hi)
        fail(ptr, "must lie in " + std::string(lo_open ? "(" : "[") + shown(lo) + ", " + shown(hi) + "]");
    return v;
}

// Only a value that is present is checked; the fallback is returned as it is and may lie outside
// [lo, hi].
double optional_number(const json& obj, std::string_view key, const std::string& ptr, double fallback, double lo,
                       double hi, bool lo_open = false) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    return number_in(*it, at(ptr, key), lo, hi, lo_open);
}

Wave read_wave(const json& j, const std::string& ptr) {
    if (!j.is_string()) fail(ptr, "expected a string, found " + kind_of(j));
    const auto& s = j.get_ref<const std::string&>();
    if (s == "sine") return Wave::sine;
    if (s == "square") return Wave::square;
    if (s == "saw") return Wave::saw;
    if (s == "triangle") return Wave::triangle;
    if (s == "noise") return Wave::noise;
    fail(ptr, "unknown wave '" + s + "' (sine, square, saw, triangle or noise)");
}

Envelope read_envelope(const json& j, const std::string& ptr) {
    expect_members(j, ptr, {"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = optional_number(j, "attack", ptr, 0, 0, 30);
    e.decay = optional_number(j, "decay", ptr, 0, 0, 30);
    // The default hangs on the key being present, not on its value: "decay": 0 also selects 0.
    e.sustain = optional_number(j, "sustain", ptr, j.contains("decay") ? 0.0 : 1.0, 0, 1);
    e.release = optional_number(j, "release", ptr, 0, 0, 30);
    return e;
}

Layer read_layer(const json& j, const std::string& ptr, const Description& d) {
    expect_members(j, ptr, {"wave", "freq", "notes", "gain", "start", "duration", "duty", "lowpass", "envelope",
                          "repeat"});
    Layer layer;
    if (!j.contains("wave")) fail(ptr, "missing member 'wave'");
    layer.wave = read_wave(j["wave"], at(ptr, "wave"));
    const double nyquist = d.sample_rate / 2.0;
    if (auto f = j.find("freq"); f != j.end()) {
        const std::string fp = at(ptr, "freq");
        if (layer.wave == Wave::noise) fail(fp, "noise takes no freq");
        if (f->is_array()) {
            if (f->size() != 2) fail(fp, "a sweep is [start, end]");
            layer.freq_start = number_in((*f)[0], at(fp, std::size_t{0}), 0, nyquist, true);
            layer.freq_end = number_in((*f)[1], at(fp, std::size_t{1}), 0, nyquist, true);
        } else {
            layer.freq_start = layer.freq_end = number_in(*f, fp, 0, nyquist, true);
        }
    } else if (auto n = j.find("notes"); n != j.end()) {
        const std::string np = at(ptr, "notes");
        if (layer.wave == Wave::noise) fail(np, "noise takes no notes");
        if (!n->is_array()) fail(np, "expected an array, found " + kind_of(*n));
        if (n->empty() || n->size() > 1024) fail(np, "a layer has 1 to 1024 notes");
        for (std::size_t i = 0; i < n->size(); ++i) layer.notes.push_back(number_in((*n)[i], at(np, i), 0, nyquist));
        // With both ends at 1 the sweep is flat, and the frequency in render_hit becomes 1 times
        // the note passed as freq_scale.
        layer.freq_start = layer.freq_end = 1.0;
    } else if (layer.wave != Wave::noise) {
        fail(ptr, "missing member 'freq'");
    }
    // The chain above takes freq and would silently pass over notes, so having both is refused
    // here.
    if (j.contains("freq") && j.contains("notes")) fail(at(ptr, "notes"), "a layer takes freq or notes, not both");
    layer.gain = optional_number(j, "gain", ptr, 1, 0, 4);
    layer.start = optional_number(j, "start", ptr, 0, 0, d.length);
    if (layer.start >= d.length) fail(at(ptr, "start"), "must lie before the end of the sound");
    // A loop's layers run on through the overhang that is crossfaded onto its start.
    const double end = d.length + d.loop_crossfade;
    // The default may exceed the limit of 30 for a given duration: a 30 s sound with a 15 s
    // crossfade yields 45 s.
    layer.duration = optional_number(j, "duration", ptr, end - layer.start, 0, 30, true);
    if (j.contains("duty") && layer.wave != Wave::square) fail(at(ptr, "duty"), "only a square wave takes a duty");
    layer.duty = optional_number(j, "duty", ptr, 0.5, 0, 1, true);
    if (layer.duty >= 1.0) fail(at(ptr, "duty"), "must lie below 1");
    layer.lowpass = optional_number(j, "lowpass", ptr, 0, 0, 1e6, true);
    if (auto e = j.find("envelope"); e != j.end()) {
        layer.has_envelope = true;
        layer.envelope = read_envelope(*e, at(ptr, "envelope"));
    }
    if (auto r = j.find("repeat"); r != j.end()) {
        const std::string rp = at(ptr, "repeat");
        expect_members(*r, rp, {"every", "count"});
        if (!r->contains("every")) fail(rp, "missing member 'every'");
        layer.every = number_in((*r)["every"], at(rp, "every"), 0, 30, true);
        if (auto c = r->find("count"); c != r->end()) {
            if (!c->is_number_integer()) fail(at(rp, "count"), "expected an integer, found " + kind_of(*c));
            layer.count = static_cast<int>(number_in(*c, at(rp, "count"), 1, 4096));
        } else {
            // Counts the starts that lie before the end: 4 s at 0.5 s gives 8. The small
            // subtraction stops a quotient such as 8.0000000001 from being rounded up to a ninth
            // hit.
            const double hits = std::ceil((end - layer.start) / layer.every - 1e-9);
            if (hits > 4096) fail(at(rp, "every"), "repeats more than 4096 times; give a count");
            layer.count = static_cast<int>(hits);
        }
    }
    return layer;
}

// The order of reading matters: length comes before loop_crossfade, which it limits, and both of
// them and sample_rate come before the layers, because read_layer takes its limits and defaults
// from them.
Description read_description(const json& root) {
    expect_members(root, "", {"sound", "length", "sample_rate", "seed", "gain", "loop_crossfade", "layers"});
    Description d;
    auto sound = root.find("sound");
    if (sound == root.end()) fail("", "missing member 'sound'");
    // The name is only checked; the clip is named after the file.
    if (!sound->is_string()) fail("/sound", "expected a string, found " + kind_of(*sound));
    if (sound->get_ref<const std::string&>().empty()) fail("/sound", "must not be empty");
    if (!root.contains("length")) fail("", "missing member 'length'");
    d.length = number_in(root["length"], "/length", 0, 30, true);
    if (auto sr = root.find("sample_rate"); sr != root.end()) {
        if (!sr->is_number_integer()) fail("/sample_rate", "expected an integer, found " + kind_of(*sr));
        d.sample_rate = static_cast<int>(number_in(*sr, "/sample_rate", 8000, 192000));
    }
    if (auto seed = root.find("seed"); seed != root.end()) {
        if (!seed->is_number_integer()) fail("/seed", "expected an integer, found " + kind_of(*seed));
        d.seed = static_cast<std::uint32_t>(number_in(*seed, "/seed", 0, 4294967295.0));
    }
    d.gain = optional_number(root, "gain", "", 1, 0, 4);
    d.loop_crossfade = optional_number(root, "loop_crossfade", "", 0, 0, d.length / 2);
    auto layers = root.find("layers");
    if (layers == root.end()) fail("", "missing member 'layers'");
    if (!layers->is_array()) fail("/layers", "expected an array, found " + kind_of(*layers));
    if (layers->empty() || layers->size() > 16) fail("/layers", "a sound has 1 to 16 layers");
    for (std::size_t i = 0; i < layers->size(); ++i) d.layers.push_back(read_layer((*layers)[i], at("/layers", i), d));
    return d;
}

/// xorshift32: tiny, fast and the same on every platform. State must not be 0.
struct NoiseSource {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the state onto -1 to 1: 2147483648 becomes 0, and 3221225472 becomes 0.5.
        return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
    }
};

// Gain at `t` seconds after the start of a hit. With attack 0.1, decay 0.2 and sustain 0.5, t =
// 0.2 lies halfway through the decay: 1 - 0.5 * 0.1 / 0.2 = 0.75.
double envelope_at(const Layer& layer, double t) {
    if (!layer.has_envelope) return 1.0;
    const Envelope& e = layer.envelope;
    double level;
    // An attack or decay of 0 makes its branch unreachable, which also avoids dividing by it.
    if (t < e.attack) level = t / e.attack;
    else if (t < e.attack + e.decay) level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    else level = e.sustain;
    const double until_end = layer.duration - t;
    // The release scales whatever level the other parts give, so it may overlap them. It counts
    // back from the layer's duration, so a hit cut off by the buffer's end does not fade there.
    if (e.release > 0 && until_end < e.release) level *= std::max(0.0, until_end / e.release);
    return level;
}

float oscillator(Wave wave, double phase, double duty) {
    switch (wave) {
        case Wave::sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::square: return phase < duty ? 1.0f : -1.0f;
        case Wave::saw: return static_cast<float>(2.0 * phase - 1.0);
        case Wave::triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Wave::noise: break;
    }
    return 0.0f;
}

/// Adds one hit of `layer` at `first` with the frequency scale `freq_scale` (1 for `freq`, else
/// the note). Samples past the end of `out` are dropped.
void render_hit(const Layer& layer, std::size_t first, double freq_scale, NoiseSource& noise, double rate,
                std::vector<float>& out) {
    const auto wanted = static_cast<std::size_t>(std::llround(layer.duration * rate));
    const std::size_t count = std::min(wanted, out.size() > first ? out.size() - first : 0);
    // Share of the way the filter moves towards the new input per sample: 2000 Hz at 48000 gives 1
    // - exp(-0.262), about 0.23. Without a lowpass it is 1 and the input passes through.
    const double lowpass_mix = layer.lowpass > 0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * layer.lowpass / rate) : 1.0;
    // Logarithm of the frequency ratio. For [120, 40] it is ln(1/3), so halfway through the
    // frequency is about 69 Hz, not the 80 Hz of a linear sweep. Noise leaves both ends at 0 and
    // does not use it.
    const double sweep = std::log(layer.freq_end / std::max(layer.freq_start, 1e-9));
    // Phase and filter start afresh for each hit, while the noise source belongs to the caller and
    // runs on, so repeated noise hits get different samples.
    double phase = 0.0, filtered = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        float raw;
        if (layer.wave == Wave::noise) {
            raw = noise.next();
        } else {
            raw = oscillator(layer.wave, phase, layer.duty);
            const double freq = freq_scale * layer.freq_start * std::exp(sweep * std::min(1.0, t / layer.duration));
            // Summing small steps keeps the wave continuous while the frequency changes; the next
            // line wraps the phase back into [0, 1) for oscillator.
            phase += freq / rate;
            phase -= std::floor(phase);
        }
        filtered += lowpass_mix * (raw - filtered);
        out[first + i] += static_cast<float>(filtered * layer.gain * envelope_at(layer, t));
    }
}

void render_layer(const Layer& layer, std::size_t index, const Description& d, std::vector<float>& out) {
    const double rate = d.sample_rate;
    // The layer index enters the seed so that two noise layers of one sound differ; the unsigned
    // arithmetic wraps modulo 2^32 by definition.
    NoiseSource noise{d.seed * 2654435761u + static_cast<std::uint32_t>(index) * 40503u + 1u};
    // From 0 the generator would return 0 forever, which next() turns into a constant -1.
    if (noise.state == 0) noise.state = 1;
    for (int hit = 0; hit < layer.count; ++hit) {
        // Computed from the hit number instead of adding up intervals, so rounding does not drift
        // over thousands of hits.
        const auto first = static_cast<std::size_t>(std::llround((layer.start + hit * layer.every) * rate));
        if (first >= out.size()) break;
        const double scale = layer.notes.empty() ? 1.0 : layer.notes[static_cast<std::size_t>(hit) % layer.notes.size()];
        // A rest uses up its turn: with notes [220, 0, 261.63], hit 1 is silent and hit 3 plays
        // 220 again.
        if (scale <= 0) continue;
        render_hit(layer, first, scale, noise, rate, out);
    }
}

/// Folds the `tail` samples rendered past the loop's end onto its start with a linear crossfade,
/// so the last sample runs on into the first without a step.
void fold_loop_tail(std::vector<float>& samples, std::size_t frames) {
    const std::size_t tail = samples.size() - frames;
    for (std::size_t i = 0; i < tail; ++i) {
        // With a tail of 4 the weights are 0, 0.25, 0.5 and 0.75. Sample 0 is thus wholly the
        // first overhang sample, the one rendered right after the last sample kept.
        const float w = static_cast<float>(i) / static_cast<float>(tail);
        samples[i] = samples[i] * w + samples[frames + i] * (1.0f - w);
    }
    samples.resize(frames);
}

}  // namespace

AudioClipResult synthesize_sound(std::string_view text, std::string_view file) {
    AudioClipResult result;
    ContentDocument doc = parse_content_text(text, file);
    if (!doc.ok()) {
        result.error = doc.error;
        return result;
    }
    try {
        const Description d = read_description(doc.root);
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(file);
        clip->sample_rate = d.sample_rate;
        clip->channels = 1;
        // At least one frame: 0.00001 s at 48000 rounds to 0.
        const std::size_t frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(d.length * d.sample_rate)));
        const auto tail = static_cast<std::size_t>(std::llround(d.loop_crossfade * d.sample_rate));
        clip->samples.assign(frames + tail, 0.0f);
        for (std::size_t i = 0; i < d.layers.size(); ++i) render_layer(d.layers[i], i, d, clip->samples);
        if (tail > 0) fold_loop_tail(clip->samples, frames);
        // Clamping waits until all layers are summed, folded and scaled; the sum may exceed 1
        // before that.
        for (float& s : clip->samples) s = std::clamp(static_cast<float>(s * d.gain), -1.0f, 1.0f);
        // Handed over only when complete, so a failure leaves no half-rendered clip in the result.
        result.clip = std::move(clip);
    } catch (const Fault& f) {
        result.error = std::string(file) + ": " + (f.pointer.empty() ? "/" : f.pointer) + ": " + f.reason;
    } catch (const std::exception& e) {
        result.error = std::string(file) + ": /: " + e.what();
    }
    return result;
}

}  // namespace rg
