/*
 * Forwards to the model's installer, so callers need not include `DataClipboardModel.h`.
 */
#include "InstallClipboard.h"

#include "DataClipboardModel.h"

void installClipboard()
{
    DataClipboardModel::install();
}
