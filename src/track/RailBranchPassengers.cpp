// Boarding: waiting passengers of a railcar's colour at its rail walk into it.
#include "elements/Passenger.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

void RailBranch::PickUpPassengers(Railcar* railcar) {
    if (!railcar) return;
    // Only the railcar and its own branch matter, not the branch this is called on.
    RailBranch* branch = railcar->railBranch();
    if (!branch) return;
    const auto& cars = branch->railcars();
    const auto& branchRails = branch->rails();
    std::size_t index = cars.size();
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i].get() == railcar) index = i;
    if (index >= cars.size() || index >= branchRails.size()) return;
    Rail* rail = branchRails[index].get();
    if (!rail) return;
    for (Passenger* passenger : FindAll<Passenger>())
        if (passenger->color() == railcar->railcarColor() && passenger->rail() == rail)
            passenger->WalkInto(railcar);
}

}  // namespace ym
