#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/Analytics.h"

namespace ym {

// Appends each event to a file as one line of compact JSON, {"event":name, then the fields in order},
// flushed line by line so that a crash loses at most the event being written. Missing folders are
// created; a file that cannot be opened is logged once as an error and the events are dropped.
class FileAnalyticsSink : public AnalyticsSink {
public:
    explicit FileAnalyticsSink(std::filesystem::path file);
    ~FileAnalyticsSink() override;
    FileAnalyticsSink(const FileAnalyticsSink&) = delete;
    FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

    // A field named "event" would clash with the event's name: it is a programmer's mistake.
    void Send(const AnalyticsEvent& event) override;

    const std::filesystem::path& file() const { return m_File; }
    // Whether the file is open for appending.
    bool isOpen() const { return m_Out != nullptr; }

private:
    bool Open();

    std::filesystem::path m_File;
    std::FILE* m_Out = nullptr;
    bool m_Failed = false;
    std::string m_Line;  // reused for every event
};

}  // namespace ym
