#pragma once

#include <wx/event.h>
#include <wx/filedlgcustomize.h>

/// The base of the program's file-dialog hooks (extra controls of a save dialog).
class FileDialogCustomizeHook : public wxFileDialogCustomizeHook {};

/// Two check boxes of the DOCX exports: with timestamps, with paragraph numbers. They show the
/// stored preferences when the dialog opens and store their states when the dialog closes,
/// whichever way it is closed; only changed values are stored.
class ExportOptionsHook : public FileDialogCustomizeHook {
public:
    void AddCustomControls(wxFileDialogCustomize& customizer) override;
    void TransferDataFromCustomControls() override;

protected:
    /// Owned by the dialog; valid while its extra controls exist.
    wxFileDialogCheckBox* m_first = nullptr;
    wxFileDialogCheckBox* m_second = nullptr;
};

/// Two check boxes of the SRT exports: person labels, splitting long paragraphs.
class SrtExportOptionsHook : public FileDialogCustomizeHook {
public:
    void AddCustomControls(wxFileDialogCustomize& customizer) override;
    void TransferDataFromCustomControls() override;

protected:
    wxFileDialogCheckBox* m_first = nullptr;
    wxFileDialogCheckBox* m_second = nullptr;
};
