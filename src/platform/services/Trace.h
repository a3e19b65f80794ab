#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ym {

// A record of what happened, frame by frame: clips and sounds played, haptic pulses, and the game's
// own events (moves started and refused, stops, departures ...). Off by default; the headless runner
// and tests switch it on to report and assert on what a level did.
class TraceLog {
public:
    struct Event {
        int64_t frame = 0;
        std::string type;
        std::string object;
        std::string detail;
    };

    bool enabled() const { return m_Enabled; }
    void setEnabled(bool enabled) { m_Enabled = enabled; }
    void Record(int64_t frame, std::string_view type, std::string_view object, std::string_view detail);
    const std::vector<Event>& events() const { return m_Events; }
    void Clear() { m_Events.clear(); }

private:
    bool m_Enabled = false;
    std::vector<Event> m_Events;
};

// Records into the current engine's trace when it is on; costs nothing when it is off.
class Trace {
public:
    static bool enabled();
    static void Record(std::string_view type, std::string_view object, std::string_view detail = {});
};

}  // namespace ym
