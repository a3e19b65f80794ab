#pragma once

#include <type_traits>

#include "platform/core/Delegate.h"
#include "platform/core/Find.h"
#include "profile/GiftType.h"
#include "profile/RefreshableUI.h"
#include "profile/UserData.h"

namespace ym {

// Holds the live profile and the rules that change it as a whole. The first access loads it from
// the key-value store under "USER", or creates and saves a fresh one.
class User {
public:
    static constexpr const char* kKey = "USER";
    // Where an entry that cannot be read as a profile is kept, so that it is never lost.
    static constexpr const char* kUnreadableKey = "USER.unreadable";

    // The live profile.
    static UserData& data();

    // Reads the stored entry into the live profile; false when there is none (or it is empty, or
    // unreadable: then its text is kept under kUnreadableKey and a warning is logged).
    static bool Load();
    // Writes the live profile under "USER" and flushes the store.
    static void Save();
    // One step of gift progress per departed train, up to full (10).
    static void IncreaseGiftProcess();
    static GiftType RandomGiftByLevel();
    static void ClaimGift(GiftType giftType);
    // Pays 100 coins for a booster; false (nothing changed) with fewer. Does not save.
    static bool BuyItem();

    // Raised with the field after it changed: by the rules here, and by whoever else changes a field
    // that widgets show (a coin's fare). The widgets that show the field refresh.
    static Delegate<UserData::Field>& changed();

    // Refreshes every widget of type T in the loaded scenes, in enumeration order.
    template <class T>
    static void Refresh() {
        static_assert(std::is_base_of_v<RefreshableUI, T>);
        for (T* widget : FindAll<T>()) widget->Refresh();
    }

    // Notes a change that no rule saves by itself (coins credited by fares): it is saved at the end
    // of the frame, once however many changes the frame made.
    static void MarkChanged();
    // Saves when there is an unsaved change; true when it saved.
    static bool SaveIfChanged();
    static bool hasUnsavedChanges();

    // Forgets the live profile, so that the next access reads the store again, as a restart would.
    // Each engine has a profile of its own already: a new engine needs no reset.
    static void Reset();

private:
    static void EnsureLoaded();
};

}  // namespace ym
