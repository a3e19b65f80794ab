#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ym {

// Where log lines go. The default sink writes to stderr and keeps the lines, so that tests and the
// headless runner can look at them.
class LogSink {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    virtual ~LogSink() = default;
    virtual void Write(Level level, std::string_view text);

    const std::vector<Line>& lines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }
    // Whether lines are echoed to stderr (tests turn it off).
    void setEcho(bool echo) { m_Echo = echo; }
    void setEchoInfo(bool echo) { m_EchoInfo = echo; }

private:
    std::vector<Line> m_Lines;
    bool m_Echo = true;
    bool m_EchoInfo = false;
};

// The engine's log, for game code.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
};

}  // namespace ym
