/*
 * Passes the context to GetLokaties and returns its result unchanged.
 */
#include "startup/startup.h"

namespace tellaris {

bool LoadLocations(const StartupContext& ctx) { return GetLokaties(ctx); }

}  // namespace tellaris
