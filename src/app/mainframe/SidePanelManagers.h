#pragma once

// The panels of the main window's side columns, in one place for the window's sources.

#include "gui/account/Q7XAccountManager.h"
#include "gui/jobs/Q7XJobManager.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/AutomaticFunctionsManager.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/MnemonicManager.h"
#include "gui/managers/TextManager.h"
