#include "platform/idle/AmbientRest.h"

namespace ym {

void AmbientRest::EndFrame(double seconds, const Activity& activity, bool pictureChanged) {
    // While they settle the ambient things change the picture themselves; at rest a change comes from
    // something else, and the scene is alive again.
    if (activity.active || (m_Mode == AmbientMode::Hold && pictureChanged)) {
        m_Mode = AmbientMode::Run;
        m_Quiet = 0.0;
        return;
    }
    if (m_Mode == AmbientMode::Run) {
        m_Quiet += seconds;
        if (m_Quiet < kDelay) return;
        m_Mode = AmbientMode::Settle;
    }
    // With nothing ambient under way (or nothing left of it) there is nothing to wait for.
    if (m_Mode == AmbientMode::Settle && !activity.settling) m_Mode = AmbientMode::Hold;
}

}  // namespace ym
