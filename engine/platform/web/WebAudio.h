#pragma once
// Sound effects and the looping music in the browser through Web Audio (web_audio.js holds the
// page's side), all synthesised when the audio is made, like on the desktop. Browsers keep a page's
// audio suspended until the user touches, clicks or presses a key: the audio resumes at the end of
// every such gesture, and Unlock() may be called from inside one.
#include <string>

#include "engine/platform/Platform.h"

namespace engine::web {

class WebAudio {
public:
    WebAudio();
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    bool ready() const;
    void Play(SoundId id);
    // Starts (from the top) or stops the loop; starting it while it plays changes nothing.
    void SetMusic(bool playing);
    bool musicPlaying() const;
    // The Web Audio context's state: "suspended" until a gesture lets it start, then "running";
    // "none" without audio.
    std::string contextState() const;
    // From inside a user gesture: lets the page's audio start.
    void Unlock();
    // Pauses everything while the page is hidden, and resumes it after.
    void Pause(bool paused);

private:
    bool _ready = false;
};

}  // namespace engine::web
