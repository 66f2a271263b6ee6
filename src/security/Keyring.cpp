/*
 * Keeps a user name and password per service in the desktop's secret store, through blocking
 * libsecret calls. Storing, loading and clearing share one schema and look entries up by the
 * service alone; the user is an attribute that is written with the entry and read back from it.
 * Storing first clears the service, so that a later load has a single entry to find. Failures show
 * only in the boolean results.
 */
#include "security/Keyring.h"

#include "utils/StringUtils.h"

#include <libsecret/secret.h>

namespace {

constexpr const char* ATTRIBUTE_SERVICE = "service";
constexpr const char* ATTRIBUTE_USER = "user";

// The schema is static so that the returned pointer stays valid for every call. Its name takes
// part in the matching, so entries stored under another name would not be found; the null entry
// ends the attribute list.
const SecretSchema* accountSchema()
{
    static const SecretSchema schema = {"org.velmora.q7.Account",
                                        SECRET_SCHEMA_NONE,
                                        {{ATTRIBUTE_SERVICE, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {ATTRIBUTE_USER, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

/// A table of string attributes whose values the caller keeps alive.
class Attributes {
public:
    // Keys are hashed and compared by their text. No free functions are given, so the table owns
    // neither names nor values, and a string passed to set must stay unchanged until the libsecret
    // call is over.
    Attributes() : m_table(g_hash_table_new(g_str_hash, g_str_equal)) {}
    ~Attributes() { g_hash_table_unref(m_table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    void set(const char* name, const std::string& value)
    {
        g_hash_table_insert(m_table, const_cast<char*>(name), const_cast<char*>(value.c_str()));
    }
    GHashTable* get() const { return m_table; }

private:
    GHashTable* m_table;
};

/// Errors are answered by the result alone: the store reports no message of its own.
void dropError(GError*& error)
{
    if (error != nullptr) {
        g_error_free(error);
        // GLib expects a null error at the start of a call; the reset lets callers use one
        // variable for several calls in a row.
        error = nullptr;
    }
}

}  // namespace

namespace keyring {

bool isAvailable()
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    dropError(error);
    if (service == nullptr) {
        return false;
    }
    bool available = false;
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    dropError(error);
    if (collection != nullptr) {
        available = secret_collection_get_locked(collection) == FALSE;
        if (!available) {
            // A locked collection counts as available only if it can be unlocked now, which may
            // prompt the user. This list merely borrows the collection and is freed without its
            // element, while the unlocked list holds references of its own.
            GList* objects = g_list_append(nullptr, collection);
            GList* unlocked = nullptr;
            secret_service_unlock_sync(service, objects, nullptr, &unlocked, &error);
            dropError(error);
            available = unlocked != nullptr;
            g_list_free_full(unlocked, g_object_unref);
            g_list_free(objects);
        }
        g_object_unref(collection);
    }
    g_object_unref(service);
    return available;
}

bool store(const std::string& service, const std::string& user, const std::string& password)
{
    // The user is part of an entry's attributes, so saving another user would add a second entry
    // beside the old one. The result is ignored, since having nothing to remove is normal on a
    // first store.
    clear(service);
    Attributes attributes;
    attributes.set(ATTRIBUTE_SERVICE, service);
    attributes.set(ATTRIBUTE_USER, user);
    GError* error = nullptr;
    const gboolean stored =
        secret_password_storev_sync(accountSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                    service.c_str(), password.c_str(), nullptr, &error);
    dropError(error);
    return stored != FALSE;
}

bool load(const std::string& service, std::string& user, std::string& password)
{
    Attributes attributes;
    attributes.set(ATTRIBUTE_SERVICE, service);
    GError* error = nullptr;
    // Searches without the user, which the caller does not know yet. A locked entry is unlocked on
    // the way, and the secret is loaded together with the item.
    GList* items = secret_password_searchv_sync(
        accountSchema(), attributes.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_LOAD_SECRETS | SECRET_SEARCH_UNLOCK), nullptr,
        &error);
    dropError(error);
    if (items == nullptr) {
        return false;
    }
    auto* item = static_cast<SecretRetrievable*>(items->data);
    bool found = false;
    SecretValue* value = secret_retrievable_retrieve_secret_sync(item, nullptr, &error);
    dropError(error);
    if (value != nullptr) {
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        // Copied by length before the value is released. Both output strings keep their old
        // contents whenever the function returns false.
        password.assign(bytes, length);
        secret_value_unref(value);
        GHashTable* itemAttributes = secret_retrievable_get_attributes(item);
        const auto* name =
            static_cast<const char*>(g_hash_table_lookup(itemAttributes, ATTRIBUTE_USER));
        // An entry without a user attribute still counts as found, with an empty name.
        user = name != nullptr ? name : "";
        g_hash_table_unref(itemAttributes);
        found = true;
    }
    g_list_free_full(items, g_object_unref);
    return found;
}

// Matches whatever user the entry carries. False covers both an error and a service that had no
// entry.
bool clear(const std::string& service)
{
    Attributes attributes;
    attributes.set(ATTRIBUTE_SERVICE, service);
    GError* error = nullptr;
    const gboolean removed =
        secret_password_clearv_sync(accountSchema(), attributes.get(), nullptr, &error);
    dropError(error);
    return removed != FALSE;
}

}  // namespace keyring
