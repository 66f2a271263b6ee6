#include "app/mainframe/StandInControllers.h"
