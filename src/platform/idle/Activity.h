#pragma once

namespace ym {

// What a frame's animations and effects did, as far as AmbientRest cares.
struct Activity {
    bool active = false;    // something that is not ambient played on or moved (or the player touched)
    bool settling = false;  // something ambient is still on its way to rest

    Activity& operator|=(const Activity& other) {
        active = active || other.active;
        settling = settling || other.settling;
        return *this;
    }
};

}  // namespace ym
