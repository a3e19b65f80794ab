#include "platform/core/Object.h"

#include <cassert>
#include <vector>

namespace ym {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The engine runs on one thread, so the slot table needs no locking.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays unused so that a zero id is never valid
    return slots;
}

std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

std::size_t g_LiveCount = 0;

}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = this;
    m_Id = {index, slots[index].generation};
    ++g_LiveCount;
}

Object::~Object() {
    auto& slot = Slots()[m_Id.index];
    assert(slot.object == this);
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(m_Id.index);
    --g_LiveCount;
}

Object* Object::Resolve(ObjectId id) {
    if (id.generation == 0) return nullptr;
    const auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return g_LiveCount;
}

}  // namespace ym
