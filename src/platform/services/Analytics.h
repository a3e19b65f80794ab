#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ym {

// A field value: text, or an integer (written as a JSON number).
using AnalyticsValue = std::variant<std::string, int64_t>;

// One analytics event: a name and its fields in order.
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> fields;

    // The value of the first field with this name, or nullptr.
    const AnalyticsValue* Find(std::string_view field) const {
        for (const auto& [key, value] : fields)
            if (key == field) return &value;
        return nullptr;
    }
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
