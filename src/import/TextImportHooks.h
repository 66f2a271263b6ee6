#pragma once

#include <wx/string.h>

#include <map>
#include <memory>
#include <string>

class Command;
class Document;
class Person;
class Range;
class Text;

/// What the text import needs of the file error message, speaker detection and persons, and the
/// replacement of written timestamps. The defaults detect speakers and make persons through the
/// person registry and commands, and replace written timestamps through the timestamp
/// commands; the file error message is logged as a warning until the dialog framework
/// registers its message at start-up. Tests may install their own. Main thread only.
class TextImportHooks {
public:
    virtual ~TextImportHooks();

    /// Shows the message (the text of "FILE_ERROR" with the file name) without parent window.
    virtual void notifyFileError(const wxString& message);
    /// Finds the speaker designators within the first `words` words of each paragraph of the
    /// text, makes persons of them and puts speaker marks in their place, as one command joined
    /// to `stepHead` with `bundleWith`.
    virtual void detectAndInsertPersonsForImport(const std::shared_ptr<Document>& text,
                                                 unsigned int words, Command* stepHead);
    /// Detects the timestamp format written in the text, asks the user about a format not yet
    /// in `answers` (storing the answer there) and, when the answer is yes, replaces every
    /// match by a timestamp, as a command joined to `stepHead`.
    virtual void replaceTimestamps(const std::shared_ptr<Text>& text,
                                   const std::shared_ptr<std::map<std::wstring, bool>>& answers,
                                   Command* stepHead);
    /// A new person of the text named `name`, appended to the text's persons; null when persons
    /// cannot be made.
    virtual std::shared_ptr<Person> createPerson(const std::shared_ptr<Text>& text,
                                                 const std::wstring& name);
    /// Gives the range of the text to the person (its speaker range), without undo record.
    virtual void assignToPerson(const std::shared_ptr<Person>& person,
                                const std::shared_ptr<Text>& text, const Range& range);

    /// The registered implementation, or the defaults.
    static TextImportHooks& get();
    /// Replaces the implementation; null restores the defaults.
    static void set(std::unique_ptr<TextImportHooks> hooks);
};
