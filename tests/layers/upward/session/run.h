#pragma once

#include "core/good.h"
#include "ui/window.h"
