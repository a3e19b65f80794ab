#pragma once

#include <string>
#include <vector>

namespace ym {

// Plays sounds for AudioSource components. The recording backend keeps what it was asked.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
};

class RecordingAudioBackend : public AudioBackend {};

}  // namespace ym
