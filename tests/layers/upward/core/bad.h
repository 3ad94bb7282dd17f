#pragma once

#include "core/good.h"
#include "session/run.h"
