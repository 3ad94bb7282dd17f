#include "datafiles/count_file_names.h"
#include "report/session_log.h"
