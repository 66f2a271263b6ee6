/*
 * Hands `WorkPacing` two callbacks that fetch `ProjectLoadHooks` anew at each call, with no second
 * argument for `runAside`.
 */
#include "import/InstallImport.h"

#include "import/ProjectLoadHooks.h"
#include "utils/WorkPacing.h"

void installImport()
{
    WorkPacing::set({[] { ProjectLoadHooks::get().answerWhenDue(); },
                     [](const std::function<void()>& work) {
                         ProjectLoadHooks::get().runAside(work, nullptr);
                     }});
}
