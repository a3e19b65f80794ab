#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "runner/Script.h"
#include "runner/SoakRun.h"

namespace ym {

// What one soak run came to, a crash included, and the actions it played up to there.
struct SoakResult {
    std::string kind;  // a SoakRun outcome's name, or "crash"
    std::string detail;
    Script played;

    bool failed() const { return kind == "crash" || SoakRun::Fails(kind); }
    // What makes two failures the same for shrinking: the kind, and the sanitizer's report kind or
    // the broken rule, without the addresses, values and sidings that vary from run to run.
    std::string Signature() const;
};

// A soak run in a forked child process, so that a crash or a sanitizer report ends the child and not
// the soak. The child records every action in a file before it runs it; its stderr (where the
// sanitizers report) goes to another. A child still running after `timeoutSeconds` is killed, as a
// last resort against a frame that never ends.
class SoakChild {
public:
    using Body = std::function<SoakRun::Outcome(const SoakRun::Recorder&)>;

    // Forks and runs `body` in the child; false when no child could be started.
    bool Start(const Body& body, int timeoutSeconds);
    pid_t pid() const { return m_Pid; }
    // Collects the result once waitpid has returned `status` for this child.
    SoakResult Finish(int status);
    // Starts, waits and finishes.
    static SoakResult Run(const Body& body, int timeoutSeconds);

private:
    std::filesystem::path m_Folder;
    pid_t m_Pid = -1;
};

}  // namespace ym
