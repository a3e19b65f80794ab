/*
 * Keeps the player's profile in memory and mirrors it to the key-value store as JSON. The first
 * call of data() loads it, or writes a new one when nothing readable is stored. Callers change the
 * returned reference directly, then call Save, or MarkChanged for a later SaveIfChanged. The gift
 * and purchase methods also refresh the widgets that show the changed values.
 */
#include "game/User.h"

#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "hud/GiftButton.h"
#include "hud/MoneyUI.h"
#include "platform/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/storage/KeyValueStore.h"

namespace ym {

namespace {
UserData g_Data;
bool g_Loaded = false;
bool g_Changed = false;
}  // namespace

void User::EnsureLoaded() {
    if (g_Loaded) return;
    // Set before loading, so a failed read is not tried again on every access.
    g_Loaded = true;
    if (!Load()) {
        g_Data = UserData{};
        Save();
    }
}

UserData& User::data() {
    EnsureLoaded();
    return g_Data;
}

void User::Reset() {
    g_Loaded = false;
    // Unsaved changes are dropped here, and the next data() reads the store anew.
    g_Changed = false;
    g_Data = UserData{};
}

void User::MarkChanged() {
    g_Changed = true;
}

bool User::hasUnsavedChanges() {
    return g_Changed;
}

bool User::SaveIfChanged() {
    // Without a loaded profile g_Data holds bare defaults, which must not overwrite the stored
    // one.
    if (!g_Changed || !g_Loaded) return false;
    Save();
    return true;
}

bool User::Load() {
    KeyValueStore& store = Engine::Current().store();
    const std::string text = store.GetString(kKey, "");
    if (text.empty()) return false;
    // Parsed into a local, so that a failed read leaves g_Data untouched.
    UserData read;
    if (!UserData::FromJson(text, read)) {
        // Never throw a player's progress away: keep the text for recovery, and start afresh.
        store.SetString(kUnreadableKey, text);
        Log::Warning("the stored profile could not be read; it is kept under \"" +
                     std::string(kUnreadableKey) + "\" and a new profile is started");
        return false;
    }
    g_Data = read;
    return true;
}

void User::Save() {
    g_Changed = false;
    KeyValueStore& store = Engine::Current().store();
    store.SetString(kKey, g_Data.ToJson());
    store.Flush();
}

void User::IncreaseGiftProcess() {
    UserData& d = data();
    // Progress stops at 10: 9 still rises to 10, and further calls do nothing until ClaimGift sets
    // it to 0.
    if (d.gift_progress > 9) return;
    d.gift_progress += 1;
    Save();
    Refresh<GiftButton>();
}

GiftType User::RandomGiftByLevel() {
    const UserData& d = data();
    // Even gift levels give money and odd ones draw an item, so the kinds alternate as ClaimGift
    // raises the level.
    if (d.gift_level % 2 != 1) return GiftType::Money;
    int draw;
    if (d.level >= 27) {
        // The upper bound is exclusive, so draws run from 1 to 4. Redrawing leaves 1, 2 and 4
        // equally likely here, and just 1 and 2 below level 27.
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
            Refresh<MoneyUI>();
            break;
        case GiftType::Undo:
            UserData::AddCapped(d.undo, 1);
            Refresh<SupportUndoButton>();
            break;
        case GiftType::Rail:
            UserData::AddCapped(d.rail, 1);
            Refresh<SupportRailButton>();
            break;
        case GiftType::Swap:
            UserData::AddCapped(d.swap, 1);
            Refresh<SupportSwapButton>();
            break;
        case GiftType::Unlock:
            UserData::AddCapped(d.unlock, 1);
            Refresh<SupportUnlockButton>();
            break;
    }
    // Clearing the progress starts the count towards the next gift; the single Save below covers
    // the reward, the progress and the gift level together.
    d.gift_progress = 0;
    UserData::AddCapped(d.gift_level, 1);
    Refresh<GiftButton>();
    Save();
}

bool User::BuyItem() {
    UserData& d = data();
    // With exactly 100 the purchase succeeds and leaves 0; with 99 nothing changes. The debit is
    // made in memory and reaches the store with the next Save.
    if (d.money < 100) return false;
    d.money -= 100;
    Refresh<MoneyUI>();
    return true;
}

}  // namespace ym
