#pragma once
// Moved: the series record is in records/series.h.
#include "records/series.h"
