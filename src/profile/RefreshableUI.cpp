#include "profile/RefreshableUI.h"

#include <vector>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "profile/User.h"

namespace ym {

// Subscribed from the start, so that the widgets hear changes in the order they were made in.
RefreshableUI::RefreshableUI() {
    User::changed().Add<&RefreshableUI::OnProfileChanged>(this);
}

RefreshableUI::~RefreshableUI() {
    User::changed().Remove<&RefreshableUI::OnProfileChanged>(this);
}

bool RefreshableUI::Shows(UserData::Field field) const {
    (void)field;
    return false;
}

RefreshableUI* RefreshableUI::FindFirstShowing(UserData::Field field) {
    // Reused, since a coin looks its counter up in its frame of arrival.
    static std::vector<RefreshableUI*> widgets;
    widgets.clear();
    FindAll(widgets);
    for (RefreshableUI* widget : widgets)
        if (widget->Shows(field)) return widget;
    return nullptr;
}

void RefreshableUI::OnProfileChanged(UserData::Field field) {
    // Like a lookup of the loaded scenes, an inactive widget is left as it is.
    if (Shows(field) && sceneObject().activeInHierarchy()) Refresh();
}

}  // namespace ym
