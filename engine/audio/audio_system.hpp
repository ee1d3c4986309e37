#pragma once
/// AudioSystem: mixes every playing AudioSource into the output device.
///
///     engine.add_system<AudioSystem>(engine, AudioDeviceChoice::automatic, content_root);
///
/// Devices. `automatic` opens an SDL device (default driver, then "dummy") and falls back to
/// the silent device; `silent` never touches SDL (tests, headless runs). One info line names
/// what was opened. Output is stereo float at the device's rate (48000 Hz on the silent one).
///
/// Timing. Once per frame, in end_frame (after deferred destruction), the system carries out
/// what sources asked for during the frame (play, stop, one-shots, pause, seeks), sets each
/// voice's gains from volume, mute, mixer group, distance and balance, and reads back which
/// sounds ended and where each stands. On a real device the voices move on with the device's
/// playback, in its callback. On the silent device they move on, right after the requests are
/// carried out, by the frame's unscaled delta time, so a sound started during a frame counts
/// that whole frame as played: a 0.5 s clip started before or during frame 1 at 60 frames per
/// second ends on frame 30, the frame on which a 0.5 s wait ends. Audio follows real time and
/// ignores the time scale: pausing the game's sounds is the game's business (`set_paused`,
/// which the app also uses when the window loses focus).
///
/// Threads. Game code never locks: sources only record requests. The voices live in one
/// mutex-guarded mixer that the device callback locks per block and the main thread locks once
/// per frame; the callback never sees a game object.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/audio/audio_library.hpp"
#include "engine/audio/voice_mixer.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/object/ref.hpp"

namespace rg {

class Engine;
class AudioSource;
class AudioListener;
class SdlAudioDevice;

enum class AudioDeviceChoice { silent, automatic };

/// The silent device's output rate, frames per second.
inline constexpr int silent_output_rate = 48000;

class AudioSystem : public EngineSystem {
public:
    /// `content_root` is where clip and mixer asset names resolve.
    explicit AudioSystem(Engine& engine, AudioDeviceChoice choice = AudioDeviceChoice::silent,
                         std::filesystem::path content_root = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void end_frame() override;

    AudioLibrary& library() { return library_; }
    /// True when no real device is open (sound goes nowhere; timing is the same).
    bool silent() const { return device_ == nullptr; }
    /// "silent", or the SDL driver's name.
    const std::string& device_name() const { return device_name_; }
    int output_rate() const { return output_rate_; }

    /// Holds every sound where it is (true) or lets them carry on (false); takes effect at
    /// once, on the device too. Sources keep reading as playing while held.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    /// Renders `frames` frames of interleaved stereo into `out` through the current voices,
    /// moving them on, as the device callback does. For tests on the silent device; on a real
    /// device it takes samples the device would have played.
    void mix(float* out, std::size_t frames);
    /// Voices in the mixer (main clips and one-shots), as of the last frame's end.
    std::size_t voice_count();

    // --- used by AudioSource and AudioListener ---
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);
    /// Loads `ref`'s clip by asset name if needed; false if there is none (errors are logged
    /// once per handle, with `who` in front).
    bool resolve_clip(AudioClipRef& ref, const std::string& who);

private:
    struct Tracked {
        Ref<AudioSource> source;
        std::uint32_t main_voice = 0;
        struct Shot {
            std::uint32_t voice;
            float volume_scale;
        };
        std::vector<Shot> shots;
    };
    struct Shared {
        std::mutex mutex;
        std::optional<VoiceMixer> mixer;
    };
    static void fill(void* shared, float* out, std::size_t frames);

    void open_device(AudioDeviceChoice choice);
    /// One source's part of a frame: what it asked for and the settings its voices get,
    /// worked out before the lock is taken, so the device thread waits as little as possible.
    struct SourceFrame;
    SourceFrame gather(Tracked& t);
    static void apply(SourceFrame& f, VoiceMixer& mixer);
    static void read_back(SourceFrame& f, VoiceMixer& mixer);
    static void write_back(const SourceFrame& f);
    float group_gain(AudioSource& source);
    AudioListener* current_listener();
    std::size_t silent_frames_due();

    Engine& engine_;
    AudioLibrary library_;
    std::vector<Tracked> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<std::uint32_t> orphaned_voices_;
    std::vector<SourceFrame> frame_;  // reused each frame
    std::string device_name_ = "silent";
    int output_rate_ = silent_output_rate;
    double silent_carry_ = 0.0;
    bool paused_ = false;
    bool warned_no_listener_ = false;
    bool warned_two_listeners_ = false;
    Shared shared_;
    std::unique_ptr<SdlAudioDevice> device_;  // after shared_: closed before the mixer goes
};

}  // namespace rg
