#pragma once

#include <memory>
#include <string>

namespace ym {

class AudioClip;

// Every sound of the game, synthesised in code once per run: no sound files ship with it.
class YardSounds {
public:
    static constexpr const char* kSelect = "select";
    static constexpr const char* kSend = "send";
    static constexpr const char* kBump = "bump";
    static constexpr const char* kConfetti = "confetti";
    static constexpr const char* kLocomotive = "locomotive";
    static constexpr const char* kCoin = "coin";
    static constexpr const char* kPurchase = "purchase";
    static constexpr const char* kUnlock = "unlock";
    static constexpr const char* kExplosion = "explosion";
    static constexpr const char* kClick = "click";
    static constexpr const char* kWin = "win";

    // The named sound, or nullptr for an unknown name.
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
};

}  // namespace ym
