#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

/// The outcome of reading a project, a REFI-QDA file or a code book: success, or the reason of
/// the failure as a text-table key with its arguments, which `message()` turns into the
/// localized text for the user. Warnings of the reading (what was left out or changed, already
/// localized, UTF-8) go with either outcome. Made by a factory; a plain value, any thread.
class LoadResult {
public:
    /// Success; `getKey()` is empty.
    static LoadResult createOk(std::vector<std::string> warnings = {});
    /// Failure for the reason `key` (a text-table key whose text holds one "%s" per argument).
    static LoadResult createError(std::string key, std::vector<wxString> arguments);

    bool ok() const { return m_key.empty(); }
    /// The text-table key of the reason of a failure; empty on success.
    const std::string& getKey() const { return m_key; }
    const std::vector<wxString>& getArguments() const { return m_arguments; }
    /// The localized reason (`format` of key and arguments); empty on success.
    wxString message() const;

    /// The warnings in the order they arose.
    const std::vector<std::string>& getWarnings() const { return m_warnings; }
    void setWarnings(std::vector<std::string> warnings) { m_warnings = std::move(warnings); }

    /// Whether the reading changed what the file holds beyond the repairs that lose nothing
    /// (it removed speaker marks without a range): the project it filled then differs from the
    /// file, and the file's next save writes that change, so the project opens as changed.
    bool changesTheFile() const { return m_changesTheFile; }
    void setChangesTheFile(bool changes) { m_changesTheFile = changes; }

    /// The text of `key` in the chosen language with each "%s" replaced by the next argument
    /// ("%%" gives "%"); a key without text gives the key followed by the arguments, so that no
    /// reason is ever lost. Main thread (reads the language table).
    static wxString format(const std::string& key, const std::vector<wxString>& arguments);
    /// The same as UTF-8, the form of the warnings.
    static std::string formatUtf8(const std::string& key, const std::vector<wxString>& arguments);

private:
    LoadResult(std::string key, std::vector<wxString> arguments, std::vector<std::string> warnings);

    std::string m_key;
    std::vector<wxString> m_arguments;
    std::vector<std::string> m_warnings;
    bool m_changesTheFile = false;
};
