#pragma once

namespace ym {

// How the ambient clips and particle effects play in a frame; AmbientRest decides which.
enum class AmbientMode {
    Run,     // as made
    Settle,  // winding down: clips play to the end of their cycle and stop there, effects emit no more
    Hold,    // standing still at rest
};

}  // namespace ym
