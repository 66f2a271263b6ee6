#pragma once

#include <wx/string.h>

#include <memory>

/// What the text import asks of the user. The dialog framework sets its implementation at
/// start-up; until then (and in tests) this default logs the message as a warning. Everything
/// else the import does (speaker detection, persons, timestamps) is `TextImportHooks` and never
/// depends on this implementation. Main thread only.
class TextImportQuestions {
public:
    virtual ~TextImportQuestions();

    /// Shows the message (the text of "FILE_ERROR" with the file name) without parent window.
    virtual void notifyFileError(const wxString& message);
    /// Shows the message (what the import of a file had to leave out or replace, the file having
    /// been imported) without parent window.
    virtual void notifyImportChanges(const wxString& message);

    /// The implementation in force, or the default.
    static TextImportQuestions& get();
    /// Replaces the implementation (null restores the default) and hands back the one it
    /// replaced.
    static std::unique_ptr<TextImportQuestions> set(std::unique_ptr<TextImportQuestions> questions);
};
