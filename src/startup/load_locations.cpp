#include "session/link.h"
#include "startup/startup.h"

namespace tellaris {

bool LoadLocations(AppContext& ctx) {
    SizeSocketTables(ctx);
    ctx.BlockSize = 512;
    return GetLokaties(ctx);
}

}  // namespace tellaris
