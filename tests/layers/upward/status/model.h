#pragma once

#include "session/run.h"
#include "console/progress.h"
