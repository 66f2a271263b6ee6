#pragma once

#include "app/mainframe/MainTexts.h"
#include "utils/LongWork.h"

#include <functional>

/// Runs `work` (an export's reading and writing) on a worker as a long work of the main window:
/// the window paints and takes a quit meanwhile, its input held back, and "EXPORT_RUNNING" shows
/// in the status line. A quit stops the export (its writers look at the stop and leave nothing
/// half-written): `WorkStopped` is thrown here then, and the export ends without a report. What
/// `work` throws is thrown again here. The worker may read the live project: the window changes
/// nothing while it runs.
inline void runOnWorker(const std::function<void()>& work)
{
    LongWork running(mainText("EXPORT_RUNNING"), LongWork::OnQuit::STOP);
    running.runAside(work);
}
