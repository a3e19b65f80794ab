/*
 * Routes log lines to the current engine's sink, which stores them and may echo them to stderr.
 * Without an engine, as during start or shutdown, they go straight to stderr and are not kept.
 */
#include "platform/services/Log.h"

#include <cstdio>

#include "platform/Engine.h"

namespace ym {

void LogSink::Write(Level level, std::string_view text) {
    // A long session keeps only the most recent lines.
    constexpr std::size_t kKeep = 4000;
    // At 4000 lines the oldest 2000 go at once, so the costly shift happens only once in 2000
    // writes.
    if (m_Lines.size() >= kKeep) m_Lines.erase(m_Lines.begin(), m_Lines.begin() + kKeep / 2);
    m_Lines.push_back({level, std::string(text)});
    if (m_Echo && (level != Level::Info || m_EchoInfo)) {
        const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
        // A string_view need not end in a null, hence the explicit length.
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

namespace {
void Write(LogSink::Level level, std::string_view text) {
    if (Engine::HasCurrent()) {
        Engine::Current().log().Write(level, text);
    } else {
        std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogSink::Level::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogSink::Level::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogSink::Level::Error, text);
}

}  // namespace ym
