// The profile survives the process being killed at any moment: a child runs the real headless game on
// a store file, replaying a yard whose passengers pay fare after fare, and after every frame tells
// the parent how much money it has credited. The parent kills it with SIGKILL at a random moment,
// reads the file back as the next start of the game would, and checks that the record is whole and
// holds at least the money that the child had reported.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/Engine.h"
#include "platform/storage/FileKeyValueStore.h"
#include "profile/FaresLevel.h"
#include "profile/User.h"
#include "profile/UserData.h"
#include "runner/ScriptRunner.h"
#include "yard/GameSetup.h"

namespace ym {
namespace {

namespace fs = std::filesystem;
using FlushStage = FileKeyValueStore::FlushStage;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 320;
// Every this many kills the profile starts afresh (no file), so that kills before the first save of
// a profile happen too; in between, each child starts from the file the previous kill left, as the
// game does when it is started again after a crash.
constexpr int kFreshEvery = 8;
// The kills are dealt out to pieces that ctest runs side by side; each begins with a fresh profile,
// and a kill's random delay and held point follow from its number alone, so that the pieces together
// make the same run whatever their order.
constexpr int kPieces = 4;
constexpr int kKillsPerPiece = kKills / kPieces;
static_assert(kKillsPerPiece * kPieces == kKills && kKillsPerPiece % kFreshEvery == 0);
// Every this many kills the child does not die at a random moment but is held at one chosen point
// (a stage of a flush, or right after reporting a frame that credited coins) and killed there, so
// that each of these points is hit on every run, whatever the machine's speed.
constexpr int kHeldEvery = 5;
constexpr uint64_t kSeed = 20260611;
// Only a bound against a child that hangs; no check depends on it.
constexpr auto kHeldTimeout = std::chrono::seconds(20);
// A broken save shows on many kills; the first few say enough, the figures count the rest.
constexpr int kShownFailures = 5;

// What a child tells its parent; small enough that each write to the pipe is atomic.
struct Message {
    enum class Kind : int32_t { Frame = 0, Stage = 1, Held = 2, Failed = 3 };
    Kind kind = Kind::Frame;
    int32_t money = 0;  // Frame: the money credited after the frame
    int32_t stage = 0;  // Stage: the flush stage just reached
    int32_t frame = 0;
};

// Where a held child waits to be killed.
enum class Hold {
    None = -1,
    TempCreated = 0,
    HalfWritten = 1,
    Written = 2,
    Synced = 3,
    Renamed = 4,
    AfterCoinFrame = 5,  // just after reporting a frame in which coins landed
};
constexpr int kHoldPoints = 6;
static_assert(static_cast<int>(Hold::TempCreated) == static_cast<int>(FlushStage::TempCreated) &&
              static_cast<int>(Hold::Renamed) == static_cast<int>(FlushStage::Renamed));
constexpr const char* kHoldNames[kHoldPoints] = {
    "temp file created", "half written", "written", "synced", "renamed", "after a coin frame"};

struct ChildPlan {
    fs::path file;
    uint64_t seed = 1;
    Hold hold = Hold::None;
    int holdAt = 1;  // which flush (or which coin frame) to hold at, from 1
};

void Send(int fd, const Message& message) {
    while (::write(fd, &message, sizeof message) < 0)
        if (errno != EINTR) ::_exit(5);
}

[[noreturn]] void HoldForKill(int fd, int32_t frame) {
    Send(fd, {Message::Kind::Held, 0, 0, frame});
    for (;;) ::pause();
}

[[noreturn]] void Fail(int fd, const std::string& why) {
    std::fprintf(stderr, "kill test child: %s\n", why.c_str());
    Send(fd, {Message::Kind::Failed, 0, 0, 0});
    ::_exit(3);
}

// The child: the real game on the store file, replaying the yard until it is killed.
[[noreturn]] void RunChild(const ChildPlan& plan, int fd) {
    try {
        EngineOptions options;
        options.seed = plan.seed;
        Engine engine(options);
        engine.log().setEcho(false);
        int flushes = 0;
        int32_t frame = 0;
        auto store = std::make_unique<FileKeyValueStore>(plan.file);
        store->setFlushHook([&](FlushStage stage) {
            if (stage == FlushStage::TempCreated) ++flushes;
            Send(fd, {Message::Kind::Stage, 0, static_cast<int32_t>(stage), frame});
            if (static_cast<int>(plan.hold) == static_cast<int>(stage) && flushes == plan.holdAt)
                HoldForKill(fd, frame);
            return true;
        });
        engine.SetStore(std::move(store));
        GameSetup::Install(engine);
        ScriptRunner runner(engine, ScriptRunner::Options{});

        int coinFrames = 0;
        int32_t reported = -1;
        // Called only once Engine::Step has returned: what the frame credited must be on disk by now.
        auto report = [&] {
            frame = static_cast<int32_t>(engine.time().frameCount);
            const int32_t money = User::data().money;
            Send(fd, {Message::Kind::Frame, money, 0, frame});
            if (reported >= 0 && money > reported && plan.hold == Hold::AfterCoinFrame &&
                ++coinFrames == plan.holdAt)
                HoldForKill(fd, frame);
            reported = money;
        };
        const std::string level = test::FaresLevel::File().string();
        const Script moves = test::FaresLevel::Moves();
        std::string error;
        for (;;) {
            if (!runner.LoadLevel(level, error)) Fail(fd, error);
            report();
            for (const ScriptAction& action : moves) {
                if (action.kind != ScriptAction::Kind::WaitIdle) {
                    if (!runner.RunAction(action, error)) Fail(fd, error);
                    report();
                    continue;
                }
                // As the runner waits for the yard to be still, but frame by frame, reporting each.
                int frames = 0;
                do {
                    engine.Step(1.0f / 60.0f);
                    report();
                    if (++frames > 60 * 60) Fail(fd, "the yard never came to rest");
                } while (!runner.IsIdle());
            }
        }
    } catch (const std::exception& e) {
        Fail(fd, std::string("exception: ") + e.what());
    } catch (...) {
        Fail(fd, "unknown exception");
    }
}

// Kills and reaps the child if a failed check leaves the test early.
struct ChildGuard {
    pid_t pid = -1;
    int fd = -1;
    ~ChildGuard() { Reap(); }
    int Reap() {
        int status = 0;
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            pid = -1;
        }
        if (fd >= 0) ::close(fd);
        fd = -1;
        return status;
    }
};

// Reads one message, unless the stream ends or none begins before `deadline`.
enum class ReadResult { Message, Timeout, End };
ReadResult ReadMessage(int fd, Message& out, Clock::time_point deadline) {
    std::size_t have = 0;
    auto* bytes = reinterpret_cast<char*>(&out);
    while (have < sizeof out) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        // Once a message has begun, the rest is already in the pipe: wait for it regardless.
        if (have == 0 && left.count() <= 0) return ReadResult::Timeout;
        pollfd p{fd, POLLIN, 0};
        timespec wait{};
        if (have == 0) {
            wait.tv_sec = static_cast<time_t>(left.count() / 1000000000);
            wait.tv_nsec = static_cast<long>(left.count() % 1000000000);
        } else {
            wait.tv_sec = 1;
        }
        const int ready = ::ppoll(&p, 1, &wait, nullptr);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            if (have == 0) return ReadResult::Timeout;
            continue;
        }
        const ssize_t n = ::read(fd, bytes + have, sizeof out - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ReadResult::End;
        have += static_cast<std::size_t>(n);
    }
    return ReadResult::Message;
}

// What the parent learnt of one child from its messages.
struct ChildNews {
    int32_t lastMoney = -1;  // the money of the last frame reported, or -1
    int renames = 0;         // flushes that reached the rename
    bool inFlush = false;    // the last message was a flush stage
    bool held = false;
    bool failed = false;

    void Take(const Message& m) {
        switch (m.kind) {
            case Message::Kind::Frame:
                lastMoney = m.money;
                inFlush = false;
                break;
            case Message::Kind::Stage:
                inFlush = true;
                if (m.stage == static_cast<int32_t>(FlushStage::Renamed)) ++renames;
                break;
            case Message::Kind::Held:
                held = true;
                break;
            case Message::Kind::Failed:
                failed = true;
                break;
        }
    }
};

struct Figures {
    int kills = 0;
    int checked = 0;  // records read back whole
    int lost = 0;     // missing after a save, or with less money than reported
    int torn = 0;     // present but unreadable
    int beforeFirstSave = 0;
    int inFlush = 0;
    int betweenFlushes = 0;
    int held[kHoldPoints] = {};
    int32_t mostMoney = 0;  // the largest balance read back
};

// Waits for a random time drawn to spread the kills over a child's life: its start-up and first
// save, its first plays, and later plays with money piled up.
Clock::duration RandomDelay(std::mt19937_64& random) {
    std::uniform_int_distribution<int> band(0, 3);
    switch (band(random)) {
        case 0:
            return std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random));
        case 1:
        case 2:
            return std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random));
        default:
            return std::chrono::microseconds(std::uniform_int_distribution<int>(60000, 150000)(random));
    }
}

class ProfileKillTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string path = (fs::temp_directory_path() / "ym-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(path.data()), nullptr) << std::strerror(errno);
        dir = path;
        file = dir / "profile.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The store file, a temporary file left by a flush cut short, and anything moved aside.
    void ClearFolder() {
        fs::remove_all(dir);
        fs::create_directory(dir);
    }

    fs::path dir;
    fs::path file;
};

TEST_P(ProfileKillTest, TheStoredProfileIsWholeAndHoldsEveryReportedCoinAfterAKillAtAnyMoment) {
    ASSERT_FALSE(Engine::HasCurrent()) << "the children make their own engine";
    Figures figures;
    const auto started = Clock::now();

    int32_t floor = 0;   // money the stored record must hold at least
    bool saved = false;  // a record of this profile has reached the disk
    const int firstKill = GetParam() * kKillsPerPiece;
    for (int kill = firstKill; kill < firstKill + kKillsPerPiece; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        if (kill % kFreshEvery == 0) {
            ClearFolder();
            floor = 0;
            saved = false;
        }

        ChildPlan plan;
        plan.file = file;
        plan.seed = static_cast<uint64_t>(kill) + 1;
        if (kill % kHeldEvery == kHeldEvery - 1) {
            const int heldTurn = kill / kHeldEvery;  // the held kills before this one
            plan.hold = static_cast<Hold>(heldTurn % kHoldPoints);
            // The first flush of a fresh profile is its creation; later ones carry fares.
            plan.holdAt = 1 + static_cast<int>((heldTurn / kHoldPoints) % 6);
        }
        std::mt19937_64 random(kSeed + static_cast<uint64_t>(kill));
        const Clock::duration delay = RandomDelay(random);

        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0) << std::strerror(errno);
        std::fflush(nullptr);  // nothing buffered may be written twice
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0) {
            // A held child would wait for ever if the test died without killing it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(6);
            ::close(pipeFds[0]);
            RunChild(plan, pipeFds[1]);
        }
        ChildGuard child{pid, pipeFds[0]};
        ::close(pipeFds[1]);

        ChildNews news;
        const auto deadline = Clock::now() + (plan.hold == Hold::None ? delay : kHeldTimeout);
        Message message;
        while (ReadMessage(child.fd, message, deadline) == ReadResult::Message) {
            news.Take(message);
            if (news.held || news.failed) break;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        child.pid = -1;
        // What the child wrote before it died is still in the pipe.
        while (ReadMessage(child.fd, message, Clock::now() + std::chrono::seconds(5)) == ReadResult::Message)
            news.Take(message);
        child.Reap();

        ASSERT_FALSE(news.failed) << "the child could not play (its reason is on stderr)";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        if (plan.hold != Hold::None) {
            ASSERT_TRUE(news.held) << "the child never reached the point to hold at: "
                                   << kHoldNames[static_cast<int>(plan.hold)] << " #" << plan.holdAt;
            ++figures.held[static_cast<int>(plan.hold)];
        }
        ++figures.kills;
        if (news.renames > 0) saved = true;
        if (news.lastMoney > floor) floor = news.lastMoney;

        // Read the file back as the next start of the game would.
        if (!fs::exists(file)) {
            if (saved) {
                if (++figures.lost <= kShownFailures)
                    ADD_FAILURE() << "the stored profile is gone after it had been saved";
            } else if (plan.hold == Hold::None) {
                ++figures.beforeFirstSave;
            }
            continue;
        }
        if (plan.hold == Hold::None) ++(news.inFlush ? figures.inFlush : figures.betweenFlushes);
        saved = true;
        Engine reader;
        reader.log().setEcho(false);
        const FileKeyValueStore store(file);
        UserData record;
        const std::string text = store.GetString(User::kKey);
        if (text.empty() || !UserData::FromJson(text, record) || !reader.log().lines().empty()) {
            if (++figures.torn <= kShownFailures)
                ADD_FAILURE() << "the stored profile cannot be read: \"" << text << "\""
                              << (reader.log().lines().empty() ? ""
                                                               : " " + reader.log().lines().front().text);
            // Start the next child from nothing rather than from a file moved aside.
            ClearFolder();
            floor = 0;
            saved = false;
            continue;
        }
        ++figures.checked;
        if (record.money < floor) {
            if (++figures.lost <= kShownFailures)
                ADD_FAILURE() << "the stored profile holds " << record.money << " coins, but " << floor
                              << " had been credited before the kill";
        }
        floor = record.money;
        if (record.money > figures.mostMoney) figures.mostMoney = record.money;
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("kills: %d, records checked: %d, lost: %d, torn: %d\n", figures.kills, figures.checked,
                figures.lost, figures.torn);
    std::printf("random kills: before the first save %d, in a flush %d, between flushes %d; held at:",
                figures.beforeFirstSave, figures.inFlush, figures.betweenFlushes);
    for (int i = 0; i < kHoldPoints; ++i)
        std::printf("%s %s %d", i ? "," : "", kHoldNames[i], figures.held[i]);
    std::printf("; most coins read back %d; %.1f s, seed %llu, kills %d to %d\n", figures.mostMoney, seconds,
                static_cast<unsigned long long>(kSeed), firstKill, firstKill + kKillsPerPiece - 1);
    RecordProperty("kills", figures.kills);
    RecordProperty("records_checked", figures.checked);
    RecordProperty("lost", figures.lost);
    RecordProperty("torn", figures.torn);

    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.torn, 0);
    for (int i = 0; i < kHoldPoints; ++i) EXPECT_GT(figures.held[i], 0) << kHoldNames[i];
    EXPECT_GT(figures.mostMoney, 0) << "no fare ever reached the disk: the check proved nothing";
}

INSTANTIATE_TEST_SUITE_P(Pieces, ProfileKillTest, ::testing::Range(0, kPieces));

}  // namespace
}  // namespace ym
