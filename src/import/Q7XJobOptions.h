#pragma once

#include "data/Q7XJobOptions.h"
