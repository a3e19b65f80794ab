#pragma once

#include <vector>

#include "boosters/SupportButton.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Prefab.h"

namespace ym {

class Rail;
class SupportRails;

// The extra-rail booster: its first use replaces the rail on the centre line nearest the player
// with a small siding of its own (the booster piece); each further use lengthens that siding by one
// straight rail; when it cannot grow any more, the next use starts a new piece growing the other way.
class SupportRailButton : public SupportButton {
public:
    // Level data: entry 0 is copied for direction 1, entry 1 for direction -1.
    std::vector<PrefabRef> m_SupportRailsTemplates;

    SupportRails* supportRails() const { return m_SupportRails.get(); }
    int direction() const { return m_Direction; }
    // Whether a use now would lay a new piece: no piece to lengthen, a rail on the centre line to
    // replace and a template for the direction.
    bool CanLayPiece() const;
    bool Shows(UserData::Field field) const override { return field == UserData::Field::rail; }

protected:
    int32_t GetQuantity() override;
    void Buy() override;
    void Use() override;

private:
    Rail* FindTheBottomCenterRail() const;
    // The template copied for the current direction.
    std::size_t TemplateIndex() const;
    Routine CoCommunicateRails();

    Ref<SupportRails> m_SupportRails;
    int32_t m_Direction = 1;
};

}  // namespace ym
