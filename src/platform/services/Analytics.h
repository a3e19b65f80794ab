#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ym {

// One analytics event: a name and its fields in order.
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

// Keeps every event sent (headless runs and tests).
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void Send(const AnalyticsEvent& event) override { m_Events.push_back(event); }
    const std::vector<AnalyticsEvent>& events() const { return m_Events; }

private:
    std::vector<AnalyticsEvent> m_Events;
};

}  // namespace ym
