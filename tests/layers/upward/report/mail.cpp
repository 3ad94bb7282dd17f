#include "datafiles/count_file_names.h"
