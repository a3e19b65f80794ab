// The key-value store file and the profile record in it: what loads is saved and loads back the
// same; what cannot be read is kept aside whole; the profile's own rules keep a record that reads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/GiftType.h"
#include "game/User.h"
#include "game/UserData.h"
#include "platform/Engine.h"
#include "platform/storage/FileKeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "support/FuzzCheck.h"

namespace fs = std::filesystem;
using ym::fuzz::FuzzCheck;

namespace {

// A folder of this process's own, emptied for every input.
const fs::path& Folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("ym-fuzz-store-" + std::to_string(::getpid()));
    return folder;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ym::Engine& TheEngine() {
    static ym::Engine* engine = [] {
        auto* e = new ym::Engine();
        e->log().setEcho(false);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder(), ec);
    const fs::path file = Folder() / "store.json";
    std::ofstream(file, std::ios::binary) << input;
    ym::Engine& engine = TheEngine();

    // Load, save, load again: the same values.
    auto owned = std::make_unique<ym::FileKeyValueStore>(file);
    ym::FileKeyValueStore& store = *owned;
    FuzzCheck::LogIsOneLinePerEntry(engine);
    const fs::path keptAside = file.string() + ".unreadable-1";
    if (fs::exists(keptAside)) {
        FuzzCheck::Require(ReadAll(keptAside) == input, "an unreadable store kept aside whole");
        FuzzCheck::Require(store.values().empty(), "an unreadable store starting empty");
    }
    const auto loaded = store.values();
    FuzzCheck::Require(store.Flush(), "a save to a writable folder");
    FuzzCheck::Require(ym::FileKeyValueStore(file).values() == loaded, "a saved store loading back the same");

    // The profile in it: read as the game reads it, changed by every rule that adds to it, saved.
    const std::string record = store.GetString(ym::User::kKey);
    ym::UserData stored;
    const bool readable = ym::UserData::FromJson(record, stored);
    engine.SetStore(std::move(owned));
    ym::User::Reset();
    if (readable)
        FuzzCheck::Require(ym::User::data() == stored, "a readable profile loading as stored", record);
    ym::User::IncreaseGiftProcess();
    for (const auto gift : {ym::GiftType::Money, ym::GiftType::Undo, ym::GiftType::Rail, ym::GiftType::Swap,
                            ym::GiftType::Unlock})
        ym::User::ClaimGift(gift);
    ym::User::BuyItem();
    ym::User::Save();
    FuzzCheck::LogIsOneLinePerEntry(engine);

    const ym::FileKeyValueStore reloaded(file);
    ym::UserData saved;
    FuzzCheck::Require(ym::UserData::FromJson(reloaded.GetString(ym::User::kKey), saved),
                       "a saved profile reading back");
    FuzzCheck::Require(saved == ym::User::data(), "a saved profile loading back the same");
    if (!record.empty() && !readable)
        FuzzCheck::Require(reloaded.GetString(ym::User::kUnreadableKey) == record,
                           "an unreadable profile kept whole");

    engine.SetStore(std::make_unique<ym::MemoryKeyValueStore>());
    ym::User::Reset();
    engine.log().Clear();
    return 0;
}
