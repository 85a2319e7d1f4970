#pragma once
// Moved: the model record is in records/arma_model.h.
#include "records/arma_model.h"
