/*
 * Stores each requested pulse and mirrors it in the trace, building the text only when tracing is
 * on.
 */
#include "platform/services/Vibrator.h"

#include <string>

#include "platform/services/Trace.h"

namespace ym {

void RecordingVibrator::Pulse(int milliseconds) {
    m_Pulses.push_back(milliseconds);
    if (Trace::enabled()) Trace::Record("haptic", "vibrator", std::to_string(milliseconds) + " ms");
}

}  // namespace ym
