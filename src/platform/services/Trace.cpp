/*
 * Stores trace events while the log is enabled, stamping each with the engine's current frame
 * count. Without an engine, recording does nothing.
 */
#include "platform/services/Trace.h"

#include "platform/Engine.h"

namespace ym {

void TraceLog::Record(int64_t frame, std::string_view type, std::string_view object,
                      std::string_view detail) {
    if (!m_Enabled) return;
    m_Events.push_back({frame, std::string(type), std::string(object), std::string(detail)});
}

// Lets a caller skip building its detail text when nothing would be recorded.
bool Trace::enabled() {
    return Engine::HasCurrent() && Engine::Current().trace().enabled();
}

void Trace::Record(std::string_view type, std::string_view object, std::string_view detail) {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    engine.trace().Record(engine.time().frameCount, type, object, detail);
}

}  // namespace ym
