// The key-value store file and the profile record in it: what loads is saved and loads back the
// same; what cannot be read is kept aside whole; the profile's own rules keep a record that reads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/storage/FileKeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "profile/GiftType.h"
#include "profile/User.h"
#include "profile/UserData.h"
#include "support/FuzzCheck.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFiles.h"

namespace fs = std::filesystem;
using ym::fuzz::FuzzCheck;
using ym::fuzz::FuzzEngine;
using ym::fuzz::FuzzFiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path file = FuzzFiles::Write("store.json", data, size, true);
    ym::Engine& engine = FuzzEngine::Shared();

    // Load, save, load again: the same values.
    auto owned = std::make_unique<ym::FileKeyValueStore>(file);
    ym::FileKeyValueStore& store = *owned;
    FuzzCheck::LogIsOneLinePerEntry(engine);
    const fs::path keptAside = file.string() + ".unreadable-1";
    if (fs::exists(keptAside)) {
        FuzzCheck::Require(FuzzFiles::Read(keptAside) == input, "an unreadable store kept aside whole");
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
