#pragma once

#include "../good.h"
