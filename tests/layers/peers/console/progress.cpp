#include "session/run.h"
#include "ui/window.h"
