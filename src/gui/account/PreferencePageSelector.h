#pragma once

/// What the account flows need of the preference dialog, which lives in a library above them:
/// the dialog implements it, and the account coordinator finds the dialog as a window.
class PreferencePageSelector {
public:
    virtual ~PreferencePageSelector() = default;
    /// Shows `page` (a `PreferencePage`).
    virtual void selectPreferencePage(int page) = 0;
};
