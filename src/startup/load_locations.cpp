#include "startup/startup.h"

namespace tellaris {

bool LoadLocations(AppContext& ctx) {
    return GetLokaties(ctx);
}

}  // namespace tellaris
