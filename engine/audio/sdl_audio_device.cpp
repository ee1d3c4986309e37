/*
 * Opens an SDL output device and passes its callback on to a fill function given by the caller.
 * open() leaves the device paused, start() lets the callback run, and close() ends it and may be
 * called repeatedly.
 */
#include "engine/audio/sdl_audio_device.hpp"

#include <SDL.h>

namespace rg {

SdlAudioDevice::~SdlAudioDevice() { close(); }

void SdlAudioDevice::callback(void* self, unsigned char* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // The length is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
    device->fill_(device->user_, reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
}

std::string SdlAudioDevice::open(Fill fill, void* user) {
    close();
    fill_ = fill;
    user_ = user;
    std::string reasons;
    // A null name lets SDL choose; "dummy" is tried only if that fails.
    const char* drivers[] = {nullptr, "dummy"};
    for (const char* driver : drivers) {
        const std::string shown = driver ? driver : "default";
        if (SDL_AudioInit(driver) != 0) {
            reasons += (reasons.empty() ? "" : "; ") + shown + " driver: " + SDL_GetError();
            continue;
        }
        audio_initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 512;  // about 10 ms: short enough for gunfire to feel immediate
        want.callback = &SdlAudioDevice::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Only the rate may differ from the request; SDL converts format and channels itself, so
        // the callback can count on stereo floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ != 0) {
            const char* name = SDL_GetCurrentAudioDriver();
            driver_ = name ? name : shown;
            rate_ = have.freq;
            return {};
        }
        reasons += (reasons.empty() ? "" : "; ") + shown + " driver: " + SDL_GetError();
        // Undoes this attempt's SDL_AudioInit before the next driver is tried.
        SDL_AudioQuit();
        audio_initialised_ = false;
    }
    return reasons;
}

void SdlAudioDevice::start() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    if (audio_initialised_) SDL_AudioQuit();
    audio_initialised_ = false;
}

}  // namespace rg
