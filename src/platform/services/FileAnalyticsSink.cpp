/*
 * Writes analytics events to a file as lines of JSON. Send opens the file through Open on the
 * first event, builds the whole line in m_Line and hands it over in one write, followed by a
 * flush.
 */
#include "platform/services/FileAnalyticsSink.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/services/Log.h"

namespace ym {

namespace {

// Invalid UTF-8 in a text is replaced rather than thrown about: one odd field must not lose the event.
void AppendJson(std::string& out, const nlohmann::json& value) {
    // An indent of -1 gives the compact form, and line breaks inside a text are escaped, so an
    // event stays on one line.
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file) : m_File(std::move(file)) {}

FileAnalyticsSink::~FileAnalyticsSink() {
    if (m_Out) std::fclose(m_Out);
}

// A failure is remembered in m_Failed, so later events return at once without trying or logging
// again. Mode "ab" creates a missing file and keeps what an existing one holds.
bool FileAnalyticsSink::Open() {
    if (m_Out) return true;
    if (m_Failed) return false;
    std::error_code ec;
    if (m_File.has_parent_path()) std::filesystem::create_directories(m_File.parent_path(), ec);
    m_Out = ec ? nullptr : std::fopen(m_File.c_str(), "ab");
    if (!m_Out) {
        m_Failed = true;
        Log::Error("analytics: cannot open " + m_File.string() + " (" +
                   (ec ? ec.message() : std::strerror(errno)) + "); events are dropped");
        return false;
    }
    return true;
}

void FileAnalyticsSink::Send(const AnalyticsEvent& event) {
    if (!Open()) return;
    m_Line.clear();
    m_Line += "{\"event\":";
    AppendJson(m_Line, event.name);
    for (const auto& [key, value] : event.fields) {
        assert(key != "event" && "an analytics field may not be named \"event\"");
        m_Line += ',';
        AppendJson(m_Line, key);
        m_Line += ':';
        if (const auto* text = std::get_if<std::string>(&value)) {
            AppendJson(m_Line, *text);
        } else {
            m_Line += std::to_string(std::get<int64_t>(value));
        }
    }
    m_Line += "}\n";
    // A failed write, unlike a failed open, leaves the file open: the next event is tried again.
    if (std::fwrite(m_Line.data(), 1, m_Line.size(), m_Out) != m_Line.size() || std::fflush(m_Out) != 0) {
        Log::Error("analytics: cannot write to " + m_File.string() + " (" + std::strerror(errno) + ")");
    }
}

}  // namespace ym
