#include "platform/socket.h"
#include "core/good.h"
#include "report/session_log.h"
