#pragma once

#include "good.h"
#include "../session/run.h"
