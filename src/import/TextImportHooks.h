#pragma once

#include <map>
#include <memory>
#include <string>

class Command;
class Document;
class Person;
class Range;
class Text;

/// The steps of the text import that reach into the data model and the commands: speaker
/// detection and persons, and the replacement of written timestamps. They are the import's own
/// logic, not a hook: the user interface takes part only through `TextImportQuestions` and the
/// timestamp question (`TimestampReplaceQuestion`). Main thread only.
class TextImportHooks {
public:
    /// Finds the speaker designators within the first `words` words of each paragraph of the
    /// text, makes persons of them and puts speaker marks in their place, as one command joined
    /// to `stepHead` with `bundleWith`.
    void detectAndInsertPersonsForImport(const std::shared_ptr<Document>& text, unsigned int words,
                                         Command* stepHead);
    /// Detects the timestamp format written in the text, asks the user about a format not yet
    /// in `answers` (storing the answer there) and, when the answer is yes, replaces every
    /// match by a timestamp, as a command joined to `stepHead`.
    void replaceTimestamps(const std::shared_ptr<Text>& text,
                           const std::shared_ptr<std::map<std::wstring, bool>>& answers,
                           Command* stepHead);
    /// A new person of the text named `name`, appended to the text's persons; null when persons
    /// cannot be made.
    std::shared_ptr<Person> createPerson(const std::shared_ptr<Text>& text,
                                         const std::wstring& name);
    /// Gives the range of the text to the person (its speaker range), without undo record.
    void assignToPerson(const std::shared_ptr<Person>& person, const std::shared_ptr<Text>& text,
                        const Range& range);

    /// The import steps.
    static TextImportHooks& get();
};
