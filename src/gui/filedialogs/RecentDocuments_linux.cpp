/*
 * Registers files in GTK's recently-used list through functions looked up in the running process.
 * `gtk()` fills the function table once, and the two factories at the end test its `complete` mark
 * before they create a `GtkRecentDocuments`, whose methods then call the pointers without further
 * tests. `add` and `clear` must use the same application name, because `clear` finds this
 * program's entries by it.
 */
#include "gui/filedialogs/RecentDocuments.h"

#if defined(__WXGTK__)

#include "files/FileUtils.h"
#include "utils/Converter.h"

#include <wx/filename.h>

#include <dlfcn.h>

#include <cstddef>
#include <string>

// The desktop's recently-used list through GTK's recent manager. The GUI library has loaded GTK
// already; its functions are looked up at run time so that the program needs neither GTK's
// headers nor a link of its own against it. The few types used are declared here in their
// documented, stable form.

namespace {

// GLib creates these nodes and this code walks them, so the order and size of the fields must
// match GLib's own.
struct GList {
    void* data;
    GList* next;
    GList* prev;
};

// Handed to GTK by address, so the fields must keep GTK's order and types; `is_private` stands for
// a `gboolean`, which is an int.
struct GtkRecentData {
    char* display_name;
    char* description;
    char* mime_type;
    char* app_name;
    char* app_exec;
    char** groups;
    int is_private;
};

// GTK's objects appear as `void*`, `GType` as `unsigned long` and `gboolean` as int. The pointers
// may be called only when `complete` is true.
struct Gtk {
    void* (*managerGetDefault)() = nullptr;
    unsigned long (*managerGetType)() = nullptr;
    void* (*objectNew)(unsigned long, const char*, ...) = nullptr;
    void (*objectUnref)(void*) = nullptr;
    int (*addFull)(void*, const char*, const GtkRecentData*) = nullptr;
    int (*hasItem)(void*, const char*) = nullptr;
    GList* (*getItems)(void*) = nullptr;
    int (*removeItem)(void*, const char*, void**) = nullptr;
    const char* (*infoGetUri)(void*) = nullptr;
    int (*infoHasApplication)(void*, const char*) = nullptr;
    char** (*infoGetApplications)(void*, std::size_t*) = nullptr;
    void (*infoUnref)(void*) = nullptr;
    void (*listFree)(GList*) = nullptr;
    char* (*filenameToUri)(const char*, const char*, void**) = nullptr;
    void (*free)(void*) = nullptr;
    void (*strfreev)(char**) = nullptr;
    void (*errorFree)(void*) = nullptr;
    const char* (*applicationName)() = nullptr;
    const char* (*programName)() = nullptr;
    char* (*contentTypeGuess)(const char*, const unsigned char*, std::size_t, int*) = nullptr;
    char* (*contentTypeMime)(const char*) = nullptr;

    bool complete = false;
};

// `RTLD_DEFAULT` searches what the process has already loaded and loads nothing itself. The cast
// takes on the type of the member passed in, so nothing checks a signature in `Gtk` against the
// real function.
template <typename F> bool find(F& function, const char* name)
{
    function = reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
    return function != nullptr;
}

const Gtk& gtk()
{
    static const Gtk functions = [] {
        Gtk g;
        // The chain stops at the first name not found and leaves the later pointers null, so one
        // missing function makes the whole table unusable.
        g.complete = find(g.managerGetDefault, "gtk_recent_manager_get_default") &&
                     find(g.managerGetType, "gtk_recent_manager_get_type") &&
                     find(g.objectNew, "g_object_new") && find(g.objectUnref, "g_object_unref") &&
                     find(g.addFull, "gtk_recent_manager_add_full") &&
                     find(g.hasItem, "gtk_recent_manager_has_item") &&
                     find(g.getItems, "gtk_recent_manager_get_items") &&
                     find(g.removeItem, "gtk_recent_manager_remove_item") &&
                     find(g.infoGetUri, "gtk_recent_info_get_uri") &&
                     find(g.infoHasApplication, "gtk_recent_info_has_application") &&
                     find(g.infoGetApplications, "gtk_recent_info_get_applications") &&
                     find(g.infoUnref, "gtk_recent_info_unref") &&
                     find(g.listFree, "g_list_free") &&
                     find(g.filenameToUri, "g_filename_to_uri") && find(g.free, "g_free") &&
                     find(g.strfreev, "g_strfreev") && find(g.errorFree, "g_error_free") &&
                     find(g.applicationName, "g_get_application_name") &&
                     find(g.programName, "g_get_prgname") &&
                     find(g.contentTypeGuess, "g_content_type_guess") &&
                     find(g.contentTypeMime, "g_content_type_get_mime_type");
        return g;
    }();
    return functions;
}

std::string programName()
{
    const char* name = gtk().programName();
    return name ? name : "q7";
}

std::string applicationName()
{
    const char* name = gtk().applicationName();
    return name ? name : programName();
}

// The file URI of an absolute form of the path; empty when it cannot be made.
std::string uriOf(const wxString& path)
{
    wxFileName name(path);
    name.MakeAbsolute();
    const std::string absolute = Converter::wxstr2str(name.GetFullPath());
    char* uri = gtk().filenameToUri(absolute.c_str(), nullptr, nullptr);
    if (!uri) {
        return {};
    }
    std::string result(uri);
    // GLib allocated the string, so it goes back through `g_free` once it has been copied.
    gtk().free(uri);
    return result;
}

class GtkRecentDocuments : public RecentDocuments {
public:
    // Null: the desktop's default list, owned by GTK.
    explicit GtkRecentDocuments(void* ownManager) : m_own(ownManager) {}
    ~GtkRecentDocuments() override
    {
        if (m_own) {
            gtk().objectUnref(m_own);
        }
    }
    GtkRecentDocuments(const GtkRecentDocuments&) = delete;
    GtkRecentDocuments& operator=(const GtkRecentDocuments&) = delete;

    void add(const wxString& path) override
    {
        if (!FileUtils::isReadableFile(Converter::wxstr2BoostPath(path), false)) {
            return;
        }
        const std::string uri = uriOf(path);
        if (uri.empty()) {
            return;
        }
        const std::string file = Converter::wxstr2str(path);
        // No file content is passed, so the type is guessed from the name alone.
        char* type = gtk().contentTypeGuess(file.c_str(), nullptr, 0, nullptr);
        char* mime = type ? gtk().contentTypeMime(type) : nullptr;
        // `data` keeps bare pointers into these strings, so they must live until `addFull`
        // returns. GTK demands a MIME type, an application name and a command line, hence the
        // fallback type. The "%u" marks where the file's URI goes in the command.
        std::string appName = applicationName();
        std::string appExec = programName() + " %u";
        std::string fallbackMime = "application/octet-stream";
        GtkRecentData data{};
        data.mime_type = mime ? mime : fallbackMime.data();
        data.app_name = appName.data();
        data.app_exec = appExec.data();
        gtk().addFull(manager(), uri.c_str(), &data);
        // Released only after the call, as `data.mime_type` may point to it. `g_free` accepts
        // null, so the fallback case needs no test.
        gtk().free(mime);
        gtk().free(type);
    }

    void clear() override
    {
        const std::string appName = applicationName();
        // The caller owns both the list and a reference to each entry: the entries are released
        // one by one in the loop, the nodes after it.
        GList* items = gtk().getItems(manager());
        for (GList* item = items; item; item = item->next) {
            std::size_t count = 0;
            char** applications = gtk().infoGetApplications(item->data, &count);
            // Only the count is wanted, so the names are freed at once.
            gtk().strfreev(applications);
            // Entries that another program registered too belong to that program as well.
            if (count == 1 && gtk().infoHasApplication(item->data, appName.c_str())) {
                void* error = nullptr;
                gtk().removeItem(manager(), gtk().infoGetUri(item->data), &error);
                if (error) {
                    gtk().errorFree(error);
                }
            }
            gtk().infoUnref(item->data);
        }
        gtk().listFree(items);
    }

    bool contains(const wxString& path) const override
    {
        const std::string uri = uriOf(path);
        return !uri.empty() && gtk().hasItem(manager(), uri.c_str()) != 0;
    }

private:
    // The default manager is fetched on each use and never released here; only a manager passed to
    // the constructor is.
    void* manager() const { return m_own ? m_own : gtk().managerGetDefault(); }

    void* m_own;
};

// Stands in when the function table is incomplete, so callers need no test; `contains` keeps the
// base's answer, false.
class NoRecentDocuments : public RecentDocuments {
public:
    void add(const wxString&) override {}
    void clear() override {}
};

}  // namespace

std::unique_ptr<RecentDocuments> RecentDocuments::createPlatformList()
{
    if (!gtk().complete) {
        return std::make_unique<NoRecentDocuments>();
    }
    return std::make_unique<GtkRecentDocuments>(nullptr);
}

std::unique_ptr<RecentDocuments> RecentDocuments::createListInFile(const wxString& storeFile)
{
    if (!gtk().complete) {
        return nullptr;
    }
    const std::string file = Converter::wxstr2str(storeFile);
    // The arguments are property name and value pairs, and the closing null ends them. The new
    // reference passes to the `GtkRecentDocuments` below, whose destructor releases it.
    void* manager = gtk().objectNew(gtk().managerGetType(), "filename", file.c_str(), nullptr);
    if (!manager) {
        return nullptr;
    }
    return std::make_unique<GtkRecentDocuments>(manager);
}

#endif
