/*
 * Keeps the ordered substitution list in memory and converts it from and to JSON. Loading parses
 * the bytes with jansson, collects the usable array elements in a separate list and installs that
 * through `setMnemonics`; saving goes the other way through `toJson` and an atomic write. An edit
 * checks the ids, changes the vector, notifies the observers and then updates the dirty
 * preference, in that order. `setCurPath` belongs before `load` and `save`: without a path, `load`
 * falls back to the preset or an empty list, and `save` fails.
 */
#include "data/Mnemonics.h"

#include "settings/PreferenceFile.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <jansson.h>
#include <wx/log.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using JsonPtr = std::unique_ptr<json_t, decltype(&json_decref)>;

void setDirtyPreference(bool dirty)
{
    // Without a preference manager the list still works; just the dirty mark is dropped.
    if (mainPrefs != nullptr) {
        mainPrefs->ChangePref(PREFID_MNEMONICS_DIRTY, dirty);
    }
}

wxString fromUtf8(const char* text)
{
    return wxString::FromUTF8(text);
}

/// The bytes of the file; false (logged) when it cannot be read.
bool readBytes(const boost::filesystem::path& path, std::string& bytes)
{
    try {
        boost::system::error_code error;
        if (boost::filesystem::is_regular_file(path, error)) {
            std::ifstream in(path.string(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A file that could not be opened has its fail bit set, so neither test holds and the
            // error is logged. An empty file passes here and fails later in the parser.
            if (in.good() || in.eof()) {
                return true;
            }
        }
    } catch (const std::exception&) {
        // Reported below like any other unreadable file.
    }
    wxLogError("Could not read file: %s", path.string());
    return false;
}

JsonPtr parseFile(const boost::filesystem::path& path)
{
    std::string bytes;
    if (!readBytes(path, bytes)) {
        return {nullptr, &json_decref};
    }
    json_error_t error;
    // The length is passed along, so the bytes need no terminating zero. With flags 0 jansson
    // accepts just an array or an object at the top level, so a bare string or number already
    // fails here.
    JsonPtr value(json_loadb(bytes.data(), bytes.size(), 0, &error), &json_decref);
    if (!value) {
        wxLogWarning("JSON parsing error in file %s: %s (line: %d, column: %d)", path.string(),
                     error.text, error.line, error.column);
    }
    return value;
}

JsonPtr parseString(const std::string& text)
{
    json_error_t error;
    JsonPtr value(json_loadb(text.data(), text.size(), 0, &error), &json_decref);
    if (!value) {
        wxLogWarning("JSON parsing error: %s (line: %d, column: %d)", error.text, error.line,
                     error.column);
    }
    return value;
}

}  // namespace

// clang-format off
const std::string Mnemonics::presetMarvikTosh =
    "\n"
    "[{\"text\": \"(unv.) <-- unverständlich\", \"mnemonic\": \"u\"},\n"
    "{\"text\": \"(unv., %time%)\", \"mnemonic\": \"uu\"},\n"
    "{\"text\": \"%enter% hm (bejahend) %enter% <-- kurzer Sprechereinwurf\", \"mnemonic\": \"i\"},\n"
    "{\"text\": \"hm (bejahend)\", \"mnemonic\": \"b\"},\n"
    "{\"text\": \"hm (verneinend)\", \"mnemonic\": \"v\"},\n"
    "{\"text\": \"// <-- Überlappung\", \"mnemonic\": \"q\"},\n"
    "{\"text\": \"/ <-- Abbruch\", \"mnemonic\": \"w\"},\n"
    "{\"text\": \"(...) <-- Pause\", \"mnemonic\": \"p\"},\n"
    "{\"text\": \"ähm <-- Zögerungslaut\", \"mnemonic\": \"a\"}]\n";
// clang-format on

MnemonicsActionObserveable::MnemonicsActionObserveable() : RegistryActionObserveable(6)
{
}

SlotResult MnemonicsActionObserveable::notifyMnemonicsAction(MnemonicsAction action)
{
    return notify(action, MnemonicsActionSlotData{});
}

Mnemonics& Mnemonics::getInstance()
{
    static Mnemonics* instance = new Mnemonics;
    return *instance;
}

void Mnemonics::setCurPath(const boost::filesystem::path& dir)
{
    // Changes the path alone; the list keeps its content until `load` is called.
    m_path = dir / FILE_NAME;
}

bool Mnemonics::load()
{
    boost::system::error_code error;
    const boost::filesystem::file_status status = boost::filesystem::status(m_path, error);
    JsonPtr value(nullptr, &json_decref);
    // A missing file can set `error` too, so its status is tested before `error`; the other order
    // would report a first start as a read failure.
    if (m_path.empty() || status.type() == boost::filesystem::file_not_found) {
        // The built-in preset is German: its one-letter abbreviations ("a", "i") are words of
        // the other languages, which it would replace while the user types them.
        const bool german =
            mainPrefs != nullptr && mainPrefs->GetPref(PREFID_LANGUAGE) == LANGID_DE;
        if (!german) {
            setMnemonics({});
            // An empty list counts as installed, so the caller may save afterwards.
            return true;
        }
        value = parseString(presetMarvikTosh);
    } else if (error) {
        wxLogError("Could not read file: %s (%s)", m_path.string(), error.message());
        return false;
    } else {
        value = parseFile(m_path);
    }
    if (!value) {
        return false;
    }
    // The import appends, so it fills a local list; the current one is untouched until the whole
    // value has been accepted.
    MnemonicList loaded;
    if (!importMnemonicsFromJsonObject(value.get(), loaded)) {
        wxLogWarning("Text substitutions not loaded: %s holds no JSON array", m_path.string());
        return false;
    }
    setMnemonics(loaded);
    return true;
}

bool Mnemonics::save()
{
    if (m_path.empty()) {
        wxLogError("Failed to write JSON to file: no path for the text substitutions");
        return false;
    }
    return exportPreset(m_path);
}

bool Mnemonics::exportPreset(const boost::filesystem::path& path) const
{
    // `toJson` hands over a new reference, which the smart pointer releases on both return paths.
    const JsonPtr value(toJson(m_mnemonics), &json_decref);
    const std::string text = Converter::json2str(value.get());
    std::string error;
    if (!PreferenceFile::writeAtomically(path.string(), text, error)) {
        wxLogError("Failed to write JSON to file: %s (%s)", path.string(), error);
        return false;
    }
    setDirtyPreference(false);
    return true;
}

bool Mnemonics::importJsonPresetFromFile(const boost::filesystem::path& path, MnemonicList& list)
{
    const JsonPtr value = parseFile(path);
    return value && importMnemonicsFromJsonObject(value.get(), list);
}

bool Mnemonics::importJsonPresetFromString(const std::string& text, MnemonicList& list)
{
    const JsonPtr value = parseString(text);
    return value && importMnemonicsFromJsonObject(value.get(), list);
}

bool Mnemonics::importMnemonicsFromJsonObject(const json_t* value, MnemonicList& list)
{
    if (value == nullptr || !json_is_array(value)) {
        return false;
    }
    for (std::size_t i = 0; i < json_array_size(value); ++i) {
        // jansson's accessors take non-const pointers but do not change the value.
        json_t* element = json_array_get(value, i);
        if (!json_is_object(element)) {
            continue;
        }
        const json_t* text = json_object_get(element, "text");
        const json_t* abbreviation = json_object_get(element, "mnemonic");
        // A missing "text" gives a null pointer, which `json_is_string` rejects. A missing
        // "mnemonic" is accepted as an empty abbreviation, but a JSON null there is a value that
        // is not a string, so that element is skipped.
        if (!json_is_string(text) || (abbreviation != nullptr && !json_is_string(abbreviation))) {
            continue;
        }
        list.emplace_back(abbreviation ? fromUtf8(json_string_value(abbreviation)) : wxString(),
                          fromUtf8(json_string_value(text)));
    }
    return true;
}

json_t* Mnemonics::toJson(const MnemonicList& list)
{
    json_t* array = json_array();
    for (const Mnemonic& mnemonic : list) {
        json_t* object = json_object();
        // The `_new` functions take over the reference they are given, so neither the strings nor
        // the objects are released here.
        json_object_set_new(object, "text", json_string(mnemonic.getText().utf8_str()));
        // Leaving the key out matches the import, which reads a missing key back as an empty
        // abbreviation.
        if (!mnemonic.getMnemonic().empty()) {
            json_object_set_new(object, "mnemonic", json_string(mnemonic.getMnemonic().utf8_str()));
        }
        json_array_append_new(array, object);
    }
    return array;
}

wxString Mnemonics::getText(const wxString& abbreviation) const
{
    // With duplicate abbreviations the earlier entry wins, so moving entries can change the
    // result. A match whose text is empty looks the same as no match.
    const auto found = std::find_if(m_mnemonics.begin(), m_mnemonics.end(), [&](const Mnemonic& m) {
        return m.getMnemonic() == abbreviation;
    });
    return found == m_mnemonics.end() ? wxString() : found->getText();
}

wxString Mnemonics::getText(int id) const
{
    const int index = findPosition(id);
    return index < 0 ? wxString() : m_mnemonics[index].getText();
}

wxString Mnemonics::getMnemonic(int id) const
{
    const int index = findPosition(id);
    return index < 0 ? wxString() : m_mnemonics[index].getMnemonic();
}

std::optional<Mnemonic> Mnemonics::findMnemonic(int id) const
{
    const int index = findPosition(id);
    // Returns a copy, which stays valid when the list changes later.
    return index < 0 ? std::nullopt : std::optional<Mnemonic>(m_mnemonics[index]);
}

int Mnemonics::findPosition(int id) const
{
    const auto found = std::find_if(m_mnemonics.begin(), m_mnemonics.end(),
                                    [id](const Mnemonic& m) { return m.getId() == id; });
    return found == m_mnemonics.end() ? -1 : static_cast<int>(found - m_mnemonics.begin());
}

int Mnemonics::getLastMnemonicId() const
{
    return m_mnemonics.empty() ? 0 : m_mnemonics.back().getId();
}

bool Mnemonics::addNewMnemonic(const Mnemonic& mnemonic)
{
    return insertMnemonic(mnemonic, size());
}

bool Mnemonics::insertMnemonic(const Mnemonic& mnemonic, int index)
{
    // Copies keep their id, so adding the same substitution twice is refused; a second entry with
    // that id could not be reached by `findPosition`. With three entries, index 3 appends and 4 is
    // refused.
    if (findPosition(mnemonic.getId()) >= 0 || index < 0 || index > size()) {
        return false;
    }
    m_mnemonics.insert(m_mnemonics.begin() + index, mnemonic);
    notifyMnemonicsAction(MnemonicsAction::MNEMONIC_ADDED);
    setDirtyPreference(true);
    return true;
}

bool Mnemonics::changeMnemonic(int id, const wxString& abbreviation, const wxString& text)
{
    const int index = findPosition(id);
    if (index < 0) {
        return false;
    }
    m_mnemonics[index].setMnemonic(abbreviation);
    m_mnemonics[index].setText(text);
    // Set before the notification, whose record is empty, so a slot can ask for the changed id.
    m_lastChangedId = id;
    notifyMnemonicsAction(MnemonicsAction::MNEMONIC_CHANGED);
    setDirtyPreference(true);
    return true;
}

int Mnemonics::removeMnemonic(int id)
{
    const int index = findPosition(id);
    if (index < 0) {
        // A failed removal overwrites the remembered id, whereas a failed `changeMnemonic` leaves
        // its own as it was.
        m_lastRemoveId = -1;
        return -1;
    }
    m_mnemonics.erase(m_mnemonics.begin() + index);
    m_lastRemoveId = id;
    notifyMnemonicsAction(MnemonicsAction::MNEMONIC_REMOVED);
    setDirtyPreference(true);
    return index;
}

bool Mnemonics::move(int id, int targetId, RelativePosition position)
{
    const int from = findPosition(id);
    if (m_mnemonics.empty() || from < 0 || findPosition(targetId) < 0) {
        return false;
    }
    // With equal ids the erase below would remove the target itself, and the second search would
    // return -1.
    if (id != targetId) {
        const Mnemonic moved = m_mnemonics[from];
        m_mnemonics.erase(m_mnemonics.begin() + from);
        // Searched again because the erase shifts later entries down. With ids 1, 2, 3, moving 1
        // after 3 leaves 2, 3; the target is now at 1, `to` becomes 2 and the result is 2, 3, 1.
        // Moving 1 before 3 gives 2, 1, 3.
        int to = findPosition(targetId);
        if (position != RelativePosition::BEFORE) {
            ++to;
        }
        m_mnemonics.insert(m_mnemonics.begin() + to, moved);
    }
    notifyMnemonicsAction(MnemonicsAction::MNEMONIC_MOVED);
    setDirtyPreference(true);
    return true;
}

void Mnemonics::clear()
{
    m_mnemonics.clear();
    // Slots already see the empty list here, but the dirty preference still has its former value.
    notifyMnemonicsAction(MnemonicsAction::MNEMONICS_CLEARED);
    setDirtyPreference(false);
}

void Mnemonics::setMnemonics(const MnemonicList& list)
{
    // Ids are taken as they come, without the duplicate check of `insertMnemonic`, so the caller
    // has to pass distinct ones; lookups by id would find just the first.
    m_mnemonics = list;
    notifyMnemonicsAction(MnemonicsAction::MNEMONICS_SET);
    setDirtyPreference(false);
}
