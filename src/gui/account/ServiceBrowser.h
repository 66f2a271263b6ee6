#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

/// Opens the online service's web pages in the desktop's default browser. Main thread only.
namespace ServiceBrowser {

/// Hands an address to a browser; true when one took it.
using Launcher = std::function<bool(const wxString& url)>;

/// Whether `url` is an http or https address with a host: the only links that leave a page of
/// the service.
bool isWebAddress(const wxString& url);

/// Hands `url` to the browser; when none opens it, shows "BROWSER_MISSING" over the top-level
/// window of `parent` and returns false.
bool open(wxWindow* parent, const wxString& url);

/// Puts `launcher` in place of the desktop's browser (null restores it); returns the previous
/// one. For tests.
Launcher setLauncher(Launcher launcher);

}  // namespace ServiceBrowser
