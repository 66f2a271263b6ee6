#pragma once

#include "data/Mnemonic.h"
#include "data/RelativePosition.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <boost/filesystem/path.hpp>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

struct json_t;

/// The record a text substitution notification carries (none: observers read the list).
struct MnemonicsActionSlotData {};

/// The six notifications of the substitution list, one signal per `MnemonicsAction`.
class MnemonicsActionObserveable
    : public RegistryActionObserveable<MnemonicsAction, MnemonicsActionSlotData> {
public:
    MnemonicsActionObserveable();

    /// Emits the action's signal; the combined answer of the slots.
    virtual SlotResult notifyMnemonicsAction(MnemonicsAction action);

    /// Connects `member` of `observer` at the back of the action's signal (lifetime tracking as
    /// in `SlotSignal`; otherwise the observer disconnects before it dies).
    template <class Observer, class Owner>
    boost::signals2::connection
    connectMnemonicsAction(MnemonicsAction action,
                           SlotResult (Owner::*member)(MnemonicsActionSlotData), Observer* observer)
    {
        return connect(action, member, observer);
    }
};

/// The process-wide ordered list of text substitutions, independent of projects, kept in the
/// settings directory as "last.qsubstitutions" (a JSON array of objects with "text" and, when
/// not empty, "mnemonic"; the same form as the preset files). Every change is announced after
/// it is made; then the preference `PREFID_MNEMONICS_DIRTY` of `mainPrefs` (when it exists) tells
/// whether the list holds changes made by hand since it was last replaced, cleared or written:
/// single-item changes set it, `clear`, `setMnemonics` and a successful write reset it.
///
/// Failures: reading and writing report by their result and log the reason; a list is never
/// replaced by a file that could not be read or parsed. Refused changes return false (or -1)
/// and change and announce nothing.
///
/// Threads: the list belongs to the main thread; the singleton itself is created thread-safely.
class Mnemonics : public MnemonicsActionObserveable {
public:
    using MnemonicList = std::vector<Mnemonic>;

    /// The file name inside the settings directory.
    static inline const char* const FILE_NAME = "last.qsubstitutions";
    /// The built-in preset loaded when there is no file yet (JSON text).
    static const std::string presetMarvikTosh;

    /// Created empty on first use; never destroyed.
    static Mnemonics& getInstance();

    /// The file becomes `dir` / "last.qsubstitutions".
    void setCurPath(const boost::filesystem::path& dir);
    const boost::filesystem::path& getCurPath() const { return m_path; }

    /// Reads the file, or when it does not exist (the first start) the built-in preset if the
    /// chosen language (`PREFID_LANGUAGE`) is German and an empty list otherwise, and installs
    /// the substitutions with `setMnemonics` (new ids). Returns whether a list was installed. A file
    /// that exists but cannot be examined, read or parsed, or whose top level is not an array,
    /// leaves the list as it is and is logged; the caller then must not `save` over it.
    bool load();
    /// `exportPreset` to the file; false (logged) when no file path is set.
    bool save();
    /// Writes the list as JSON on one line through a temporary file that replaces `path` only
    /// when complete. True on success, which also resets the dirty preference; on failure the
    /// reason is logged and the preference stays.
    bool exportPreset(const boost::filesystem::path& path) const;

    /// Reads a JSON file and appends its substitutions (new ids) to `list`; false (logged) when
    /// the file cannot be read or parsed, or (without message) when its top level is no array.
    static bool importJsonPresetFromFile(const boost::filesystem::path& path, MnemonicList& list);
    /// The same from a JSON text.
    static bool importJsonPresetFromString(const std::string& text, MnemonicList& list);
    /// Appends one new substitution per element that is an object with a string "text" (and, if
    /// present, a string "mnemonic"); other elements are skipped. False when `value` is null or
    /// no array; an empty array gives true.
    static bool importMnemonicsFromJsonObject(const json_t* value, MnemonicList& list);
    /// The JSON array of `list`: per substitution "text", then "mnemonic" unless it is empty.
    /// A new reference the caller releases with json_decref.
    static json_t* toJson(const MnemonicList& list);

    const MnemonicList& getMnemonics() const { return m_mnemonics; }
    int size() const { return static_cast<int>(m_mnemonics.size()); }
    /// The text of the first substitution with exactly this abbreviation; empty when none.
    wxString getText(const wxString& abbreviation) const;
    /// Empty when no substitution has the id.
    wxString getText(int id) const;
    /// The abbreviation; empty when no substitution has the id.
    wxString getMnemonic(int id) const;
    std::optional<Mnemonic> findMnemonic(int id) const;
    /// The index from 0; -1 when no substitution has the id.
    int findPosition(int id) const;
    /// The id of the last substitution of the list; 0 when it is empty.
    int getLastMnemonicId() const;
    /// The id the last `removeMnemonic` removed, -1 when it removed nothing; 0 before the first.
    int getLastRemoveId() const { return m_lastRemoveId; }
    /// The id the last successful `changeMnemonic` changed; 0 before the first.
    int getLastChangedId() const { return m_lastChangedId; }

    /// Appends a copy; false when its id is in the list already. `MNEMONIC_ADDED`, dirty.
    bool addNewMnemonic(const Mnemonic& mnemonic);
    /// Inserts a copy before the substitution at `index` (the size appends); false when its id
    /// is in the list or the index is outside 0 to the size. `MNEMONIC_ADDED`, dirty.
    bool insertMnemonic(const Mnemonic& mnemonic, int index);
    /// Replaces both texts; false when no substitution has the id. `MNEMONIC_CHANGED`, dirty.
    bool changeMnemonic(int id, const wxString& abbreviation, const wxString& text);
    /// Removes the substitution and returns its former index; -1 (nothing sent) when absent.
    /// `MNEMONIC_REMOVED`, dirty.
    int removeMnemonic(int id);
    /// Puts the substitution directly before (`BEFORE`) or after (any other value) the target;
    /// false when the list is empty or either id is absent. The same id for both changes nothing
    /// but still counts as a move. `MNEMONIC_MOVED`, dirty.
    bool move(int id, int targetId, RelativePosition position);
    /// Removes all. `MNEMONICS_CLEARED`, not dirty.
    void clear();
    /// Replaces the list by a copy of `list`, ids included. `MNEMONICS_SET`, not dirty.
    void setMnemonics(const MnemonicList& list);

private:
    Mnemonics() = default;

    MnemonicList m_mnemonics;
    boost::filesystem::path m_path;
    int m_lastRemoveId = 0;
    int m_lastChangedId = 0;
};
