#include "ui/delivery_board.h"

#include "session/program.h"

namespace tellaris {

void DeliveryBoard::rescan(const Program& ctx) { status_ = NightStatusOf(ctx); }

const LocationStatus* DeliveryBoard::at(int location) const {
    if (location < 1 || location > static_cast<int>(status_.locations.size())) return nullptr;
    return &status_.locations[static_cast<std::size_t>(location - 1)];
}

}  // namespace tellaris
