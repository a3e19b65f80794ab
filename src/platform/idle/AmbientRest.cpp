#include "platform/idle/AmbientRest.h"

namespace ym {

void AmbientRest::EndFrame(double seconds, bool active, bool pictureChanged) {
    if (active || (m_Resting && pictureChanged)) {
        // With the loops held, a change comes from something else: the scene is alive again.
        m_Resting = false;
        m_Quiet = 0.0;
        return;
    }
    if (m_Resting) return;
    m_Quiet += seconds;
    if (m_Quiet >= kDelay) m_Resting = true;
}

}  // namespace ym
