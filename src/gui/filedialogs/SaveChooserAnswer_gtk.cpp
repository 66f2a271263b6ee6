#include "gui/filedialogs/SaveChooserAnswer.h"

#include <gtk/gtk.h>
#include <wx/defs.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <utility>

namespace {

/// Every response of a toolkit dialog passes here first: the file chooser's own handler stops
/// the first acceptance of a typed name while it checks it, so the handlers connected after it
/// (the GUI library's) never hear of it.
gboolean onResponse(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    auto* answer = static_cast<SaveChooserAnswer*>(data);
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0]) || !G_VALUE_HOLDS_INT(&values[1])) {
        return TRUE;
    }
    auto* dialog = GTK_WIDGET(g_value_get_object(&values[0]));
    if (!answer->watches(dialog)) {
        // A question of the chooser's own, or another dialog.
        return TRUE;
    }
    const int response = g_value_get_int(&values[1]);
    const bool accepted = response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_OK;
    wxString file;
    if (accepted && GTK_IS_FILE_CHOOSER(dialog)) {
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            file = wxString::FromUTF8(name);
            g_free(name);
        }
    }
    answer->noteAnswer(accepted, file);
    return TRUE;
}

/// Enter in the chooser accepts its name at once, though the chooser itself answers only a
/// quarter of a second later, once it has looked at the typed name.
gboolean onKeyPress(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    auto* answer = static_cast<SaveChooserAnswer*>(data);
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
        return TRUE;
    }
    auto* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    GtkWidget* top = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
    const auto* key = static_cast<const GdkEventKey*>(g_value_get_boxed(&values[1]));
    if (key == nullptr || !answer->watches(top) || !GTK_IS_FILE_CHOOSER(top)) {
        return TRUE;
    }
    const bool enter = (key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter ||
                        key->keyval == GDK_KEY_ISO_Enter) &&
                       (key->state & gtk_accelerator_get_default_mod_mask()) == 0;
    if (!enter) {
        int modifiers = wxMOD_NONE;
        if ((key->state & GDK_CONTROL_MASK) != 0) {
            modifiers |= wxMOD_CONTROL;
        }
        if ((key->state & GDK_SHIFT_MASK) != 0) {
            modifiers |= wxMOD_SHIFT;
        }
        if ((key->state & GDK_MOD1_MASK) != 0) {
            modifiers |= wxMOD_ALT;
        }
        answer->noteKey(gdk_keyval_to_unicode(gdk_keyval_to_upper(key->keyval)), modifiers);
        return TRUE;
    }
    wxString file;
    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(top))) {
        file = wxString::FromUTF8(name);
        g_free(name);
    }
    answer->noteAnswer(true, file);
    return TRUE;
}

/// The emission hook of `signal` of `type`; 0 when the toolkit has no such signal.
std::pair<guint, gulong> addHook(const char* signal, GType type, GSignalEmissionHook hook,
                                 gpointer data)
{
    const guint id = g_signal_lookup(signal, type);
    return {id, id != 0 ? g_signal_add_emission_hook(id, 0, hook, data, nullptr) : 0};
}

}  // namespace

SaveChooserAnswer::SaveChooserAnswer(
    wxFileDialog& dialog, std::function<bool(std::uint32_t character, int modifiers)> isQuitKey)
    : m_dialog(dialog), m_isQuitKey(std::move(isQuitKey))
{
    const auto response = addHook("response", GTK_TYPE_DIALOG, onResponse, this);
    const auto key = addHook("key-press-event", GTK_TYPE_WIDGET, onKeyPress, this);
    m_hooks = {{response.first, response.second}, {key.first, key.second}};
}

SaveChooserAnswer::~SaveChooserAnswer()
{
    for (const auto& [signal, hook] : m_hooks) {
        if (hook != 0) {
            g_signal_remove_emission_hook(signal, hook);
        }
    }
}

bool SaveChooserAnswer::watches(void* widget) const
{
    return widget != nullptr && widget == m_dialog.GetHandle();
}

void SaveChooserAnswer::noteAnswer(bool accepted, const wxString& file)
{
    m_lastAccepted = accepted;
    if (!accepted) {
        m_quitAfterAnswer = false;
    }
    if (accepted) {
        m_file = file;
    }
}

void SaveChooserAnswer::noteKey(std::uint32_t character, int modifiers)
{
    if (m_lastAccepted && m_isQuitKey && m_isQuitKey(character, modifiers)) {
        // The chooser takes no quit key; the answer stands, and the quit follows it.
        m_quitAfterAnswer = true;
        return;
    }
    if (character != 0 && (modifiers & ~wxMOD_SHIFT) == 0) {
        // Typing goes on: the name is being changed.
        m_lastAccepted = false;
    }
}

wxString SaveChooserAnswer::acceptedBeforeItEnded() const
{
    if (!m_lastAccepted || m_file.empty()) {
        return wxString();
    }
    const wxFileName file(m_file);
    if (!file.DirExists() || file.Exists()) {
        return wxString();
    }
    return m_file;
}
