#pragma once
/// SdlAudioDevice: an SDL2 output device that asks for stereo float samples from its own
/// thread. Opening tries the default driver, then SDL's "dummy" driver (a driver list does not
/// fall back by itself when opening fails); the caller falls back to its silent device when
/// both fail. The callback runs on SDL's audio thread and must only touch data guarded for it.

#include <cstddef>
#include <string>

namespace rg {

class SdlAudioDevice {
public:
    /// Fills `frames` frames of interleaved stereo at `out`; called on the audio thread.
    using Fill = void (*)(void* user, float* out, std::size_t frames);

    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Opens a device, paused. Returns "" or why neither driver could open one.
    std::string open(Fill fill, void* user);
    /// Starts the callback.
    void start();
    void close();

    bool is_open() const { return device_ != 0; }
    /// "alsa", "dummy", ...: the driver that opened the device.
    const std::string& driver() const { return driver_; }
    int rate() const { return rate_; }

private:
    static void callback(void* self, unsigned char* stream, int length);

    Fill fill_ = nullptr;
    void* user_ = nullptr;
    unsigned device_ = 0;
    bool audio_initialised_ = false;
    std::string driver_;
    int rate_ = 0;
};

}  // namespace rg
