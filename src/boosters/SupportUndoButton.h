#pragma once

#include "boosters/SupportButton.h"

namespace ym {

class Railcar;

// Takes back the last recorded move of the yard.
class SupportUndoButton : public SupportButton {
public:
    // The count, the badge, and interactable exactly while the move history holds an entry.
    void Refresh() override;
    bool Shows(UserData::Field field) const override { return field == UserData::Field::undo; }

protected:
    int32_t GetQuantity() override;
    void Buy() override;
    void Use() override;

    void OnCreate() override;

private:
    void OnHistoryChanged();
    void OnRailcarStopMove(Railcar& railcar);
    static void UpTurn();
};

}  // namespace ym
