#include "session/link.h"
#include "startup/startup.h"

namespace tellaris {

bool LoadLocations(AppContext& ctx) {
    SizeSocketTables(ctx);
    return GetLokaties(ctx);
}

}  // namespace tellaris
