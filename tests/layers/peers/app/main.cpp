#include "console/progress.h"
#include "ui/window.h"
