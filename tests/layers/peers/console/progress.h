#pragma once

#include "session/run.h"
