#pragma once
// StoryTeller plays the spoken briefing once per program run; StoryTextController shows a radio
// message 2 s after its object appears and hides it 3 s later.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class AudioSource;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class StoryTeller : public rg::Behaviour {
public:
    struct Shared {
        /// True until the briefing has played in this program run.
        bool firstRun = true;
    };

    rg::Ref<rg::AudioSource> audioSource;
    /// Seconds after the level starts.
    float startDelay = 0.0f;

    void start() override;

    static void describe(rg::TypeBuilder<StoryTeller>& t);

private:
    rg::Routine Briefing();
};

class StoryTextController : public rg::Behaviour {
public:
    rg::Ref<rg::Image> radioImg;
    /// Seconds before the message shows.
    float delaySeconds = 2.0f;
    /// Seconds the message stays.
    float showTime = 3.0f;

    rg::Ref<rg::Text> text;

    void start() override;

    static void describe(rg::TypeBuilder<StoryTextController>& t);

private:
    rg::Routine ShowMessage();
    void set_visible(bool visible);
};

}  // namespace game
