#include "profile/User.h"

#include "platform/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/storage/KeyValueStore.h"

namespace ym {

namespace {
// The live profile, one per engine: a new engine brings a new store, from which it is read afresh.
struct Live {
    UserData data;
    bool loaded = false;
    bool changed = false;  // by a change that no rule saved (see MarkChanged)
    Delegate<UserData::Field> listeners;
};

Live& live() {
    return Engine::Current().Local<Live>();
}
}  // namespace

Delegate<UserData::Field>& User::changed() {
    return live().listeners;
}

void User::EnsureLoaded() {
    if (live().loaded) return;
    live().loaded = true;
    if (!Load()) {
        live().data = UserData{};
        Save();
    }
}

UserData& User::data() {
    EnsureLoaded();
    return live().data;
}

void User::Reset() {
    live().loaded = false;
    live().changed = false;
    live().data = UserData{};
}

void User::MarkChanged() {
    live().changed = true;
}

bool User::hasUnsavedChanges() {
    return live().changed;
}

bool User::SaveIfChanged() {
    if (!live().changed || !live().loaded) return false;
    Save();
    return true;
}

bool User::Load() {
    KeyValueStore& store = Engine::Current().store();
    const std::string text = store.GetString(kKey, "");
    if (text.empty()) return false;
    UserData read;
    if (!UserData::FromJson(text, read)) {
        // Never throw a player's progress away: keep the text for recovery, and start afresh.
        store.SetString(kUnreadableKey, text);
        Log::Warning("the stored profile could not be read; it is kept under \"" +
                     std::string(kUnreadableKey) + "\" and a new profile is started");
        return false;
    }
    live().data = read;
    return true;
}

void User::Save() {
    live().changed = false;
    KeyValueStore& store = Engine::Current().store();
    const std::string text = live().data.ToJson();
    store.SetString(kKey, text);
    store.Flush();
    // A store whose file could not be read at the start takes that file's profile back once it can:
    // the game goes on with the player's own profile rather than the fresh one, and the widgets show it.
    if (store.GetString(kKey, text) == text) return;
    const UserData saved = live().data;
    if (!Load()) return;
    for (int i = 0; i < UserData::kFieldCount; ++i) {
        const auto field = static_cast<UserData::Field>(i);
        if (live().data.value(field) != saved.value(field)) changed().Invoke(field);
    }
}

void User::IncreaseGiftProcess() {
    UserData& d = data();
    if (d.gift_progress > 9) return;
    d.gift_progress += 1;
    Save();
    changed().Invoke(UserData::Field::gift_progress);
}

GiftType User::RandomGiftByLevel() {
    const UserData& d = data();
    if (d.gift_level % 2 != 1) return GiftType::Money;
    int draw;
    if (d.level >= 27) {
        do {
            draw = Random::Range(1, 5);
        } while (draw == 3);
    } else {
        do {
            draw = Random::Range(1, 5);
        } while (draw == 3 || draw == 4);
    }
    return static_cast<GiftType>(draw);
}

void User::ClaimGift(GiftType giftType) {
    UserData& d = data();
    switch (giftType) {
        case GiftType::Money:
            UserData::AddCapped(d.money, 50);
            changed().Invoke(UserData::Field::money);
            break;
        case GiftType::Undo:
            UserData::AddCapped(d.undo, 1);
            changed().Invoke(UserData::Field::undo);
            break;
        case GiftType::Rail:
            UserData::AddCapped(d.rail, 1);
            changed().Invoke(UserData::Field::rail);
            break;
        case GiftType::Swap:
            UserData::AddCapped(d.swap, 1);
            changed().Invoke(UserData::Field::swap);
            break;
        case GiftType::Unlock:
            UserData::AddCapped(d.unlock, 1);
            changed().Invoke(UserData::Field::unlock);
            break;
    }
    d.gift_progress = 0;
    UserData::AddCapped(d.gift_level, 1);
    changed().Invoke(UserData::Field::gift_progress);
    changed().Invoke(UserData::Field::gift_level);
    Save();
}

bool User::BuyItem() {
    UserData& d = data();
    if (d.money < 100) return false;
    d.money -= 100;
    changed().Invoke(UserData::Field::money);
    return true;
}

}  // namespace ym
