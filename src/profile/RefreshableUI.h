#pragma once

#include "platform/core/Component.h"
#include "profile/UserData.h"

namespace ym {

// Base of the HUD widgets that show profile values. The virtual operations, in slot order: the start
// hook (shows the current value), Refresh, PlayAnimation. Every widget hears the profile's changes
// and refreshes when a field that it shows changes, so the profile knows no widget: a new one only
// says which fields it shows.
class RefreshableUI : public Component {
public:
    RefreshableUI();
    ~RefreshableUI() override;

    void OnStart() override { Start(); }

    // Shows the current profile value.
    virtual void Refresh() {}
    // Plays the widget's credit animation.
    virtual void PlayAnimation() {}
    // Whether the widget shows this field of the profile.
    virtual bool Shows(UserData::Field field) const;

    // The first active widget that shows `field`, in creation order, or nullptr.
    static RefreshableUI* FindFirstShowing(UserData::Field field);

protected:
    virtual void Start() { Refresh(); }

private:
    void OnProfileChanged(UserData::Field field);
};

}  // namespace ym
