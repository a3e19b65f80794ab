#include "app/soak/SoakChild.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace ym {

namespace fs = std::filesystem;

namespace {

constexpr const char* kActions = "actions";
constexpr const char* kStderr = "stderr";

void WriteLine(int fd, std::string line) {
    line += '\n';
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n <= 0) return;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

// One line, whatever the detail holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The sanitizer's headline from a crashed child's stderr, e.g. "ERROR: AddressSanitizer:
// stack-overflow on address ...", or "" when it wrote none.
std::string SanitizerLine(const std::string& report) {
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
            line.find("ERROR: LeakSanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            return line;
    return {};
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string SoakResult::Signature() const {
    if (kind != "crash") return kind + ": " + detail.substr(0, detail.find(':'));
    std::smatch m;
    // "AddressSanitizer: stack-overflow on address 0x..." -> "AddressSanitizer: stack-overflow".
    static const std::regex kSanitizer(R"(^(\w+Sanitizer: [^ ]+))");
    if (std::regex_search(detail, m, kSanitizer)) return "crash: " + m.str(1);
    // "src/game/User.cpp:107:15: runtime error: signed integer overflow: 2147483600 + 100 ..." -> the
    // file, the line and the kind of report.
    static const std::regex kUndefined(R"(^(.*):\d+: runtime error: ([^:]*))");
    if (std::regex_search(detail, m, kUndefined))
        return "crash: " + m.str(1) + ": runtime error: " + m.str(2);
    return "crash: " + detail;
}

bool SoakChild::Start(const Body& body, int timeoutSeconds) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ym-soak-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    m_Folder = pattern;
    std::fflush(stdout);
    std::fflush(stderr);
    m_Pid = ::fork();
    if (m_Pid < 0) {
        fs::remove_all(m_Folder);
        return false;
    }
    if (m_Pid > 0) return true;

    // The child: stderr (where the sanitizers write) and the record of actions go to files.
    const int err = ::open((m_Folder / kStderr).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int actions = ::open((m_Folder / kActions).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err < 0 || actions < 0) std::_Exit(125);
    ::dup2(err, STDERR_FILENO);
    ::alarm(static_cast<unsigned>(timeoutSeconds));
    const SoakRun::Outcome outcome = body(
        [actions](const ScriptAction& action) { WriteLine(actions, ScriptActionToJson(action).dump()); });
    WriteLine(actions, std::string("#") + SoakRun::KindName(outcome.kind) + "\t" + OneLine(outcome.detail));
    ::close(actions);
    // A normal exit, so that the leak check runs.
    std::exit(0);
}

SoakResult SoakChild::Finish(int status) {
    SoakResult result;
    std::ifstream in(m_Folder / kActions);
    bool finished = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        if (line.front() == '#') {
            const auto tab = line.find('\t');
            result.kind = line.substr(1, tab - 1);
            result.detail = tab == std::string::npos ? "" : line.substr(tab + 1);
            finished = true;
            continue;
        }
        std::string error;
        if (const auto actions = ParseScript("[" + line + "]", "soak record", error))
            result.played.insert(result.played.end(), actions->begin(), actions->end());
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string report = ReadAll(m_Folder / kStderr);
        result.kind = "crash";
        result.detail = SanitizerLine(report);
        if (!result.detail.empty()) {
            // Keep it from the report's own words on: "ERROR: AddressSanitizer: ..." without the pid.
            if (const auto at = result.detail.find("ERROR: "); at != std::string::npos)
                result.detail = result.detail.substr(at + 7);
            // Addresses differ from run to run and say nothing to a reader of the case.
            result.detail = result.detail.substr(0, result.detail.find(" on address "));
        } else if (WIFSIGNALED(status)) {
            const int signal = WTERMSIG(status);
            result.detail = signal == SIGALRM ? "timed out" : std::string("killed by ") + ::strsignal(signal);
        } else {
            result.detail = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
    }
    std::error_code ignored;
    fs::remove_all(m_Folder, ignored);
    return result;
}

SoakResult SoakChild::Run(const Body& body, int timeoutSeconds) {
    SoakChild child;
    if (!child.Start(body, timeoutSeconds)) return {"crash", "cannot start a child process", {}};
    int status = 0;
    while (::waitpid(child.pid(), &status, 0) < 0 && errno == EINTR) {
    }
    return child.Finish(status);
}

}  // namespace ym
