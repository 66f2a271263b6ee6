/*
 * Checks the types that carry a password and the store that passes them to a keyring. SecretValue
 * and Secret are tested for validity, equality, moving and wiping. SecretStore then runs on
 * FakeBackend, whose map belongs to the test and can be inspected after the calls, and finally on
 * the desktop backend with a session bus that cannot be reached. Both unavailable setups expect
 * every operation to fail quietly, by false or an empty result.
 */
#include "security/Secret.h"
#include "security/SecretStore.h"
#include "security/SecretValue.h"
#include "utils/StringUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Holds characters of one, two, three and four UTF-8 bytes: 10 characters in 17 bytes. A size
// counted in characters or a conversion through a narrower encoding would be noticed.
const wxString NON_ASCII = wxString::FromUTF8("p\xc3\xa4ss\xe2\x82\xac\xf0\x9f\x94\x91w\xc3\xb6rd");

TEST(SecretValueTest, ValidityAndUtf8)
{
    // No value and an empty password are different states: only the default-constructed object is
    // invalid, and the two do not compare equal either.
    EXPECT_FALSE(SecretValue().IsOk());
    EXPECT_TRUE(SecretValue(wxString()).IsOk());
    const SecretValue value(NON_ASCII);
    EXPECT_TRUE(value.IsOk());
    EXPECT_EQ(value.GetAsString(), NON_ASCII);
    EXPECT_EQ(value.GetAsUtf8(), "p\xc3\xa4ss\xe2\x82\xac\xf0\x9f\x94\x91w\xc3\xb6rd");
    EXPECT_EQ(value.GetSize(), value.GetAsUtf8().size());
    EXPECT_EQ(SecretValue::fromUtf8(value.GetAsUtf8()), value);
}

TEST(SecretValueTest, CopiesMovesAndEquality)
{
    SecretValue original(NON_ASCII);
    SecretValue copy(original);
    EXPECT_EQ(copy, original);
    EXPECT_FALSE(copy == SecretValue(wxString("other")));
    EXPECT_FALSE(SecretValue() == SecretValue(wxString()));
    SecretValue moved(std::move(copy));
    EXPECT_EQ(moved, original);
    EXPECT_FALSE(copy.IsOk());  // NOLINT(bugprone-use-after-move): a moved-from value is empty
    moved = SecretValue();
    EXPECT_FALSE(moved.IsOk());
}

TEST(SecretValueTest, WipeStringEmptiesTheText)
{
    wxString text = NON_ASCII;
    SecretValue::WipeString(text);
    EXPECT_TRUE(text.empty());
}

TEST(StringUtilsTest, WipeZeroesAndEmpties)
{
    // 40 digits and the terminator; only the digits are handed over for zeroing.
    char buffer[41] = "0123456789012345678901234567890123456789";
    StringUtils::secureZero(buffer, 40);
    for (int index = 0; index < 40; ++index) {
        EXPECT_EQ(buffer[index], '\0');
    }
    // Forty characters exceed the buffer that common std::string implementations keep inside the
    // object, so this covers text on the heap. The empty string below covers the case with nothing
    // to overwrite.
    std::string password(40, 'x');
    StringUtils::wipe(password);
    EXPECT_TRUE(password.empty());
    std::string empty;
    StringUtils::wipe(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(SecretTest, EmptinessAndWipe)
{
    // A user or a password alone is enough to make a secret non-empty; wiping has to clear both.
    EXPECT_TRUE(Secret().isEmpty());
    EXPECT_FALSE(Secret("a", SecretValue()).isEmpty());
    EXPECT_FALSE(Secret(SecretValue(wxString("p"))).isEmpty());
    Secret secret("user@example.org", SecretValue(NON_ASCII));
    secret.wipe();
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_TRUE(secret.getUser().empty());
}

/// The secret store's backend in memory, with a switch for an unavailable keyring.
class FakeBackend : public SecretBackend {
public:
    // The map stays with the test and must outlive the backend, which keeps only the pointer. The
    // test can thus look at the items after the store has taken over the backend.
    explicit FakeBackend(bool available, std::map<std::string, Secret>* items)
        : m_available(available), m_items(items)
    {
    }
    bool isAvailable() override { return m_available; }
    // Replaces an existing item of the same service. It does not look at m_available, so a store
    // that forgot to ask first would leave a visible change in the map.
    bool save(const std::string& service, const std::string& user,
              const SecretValue& password) override
    {
        (*m_items)[service] = Secret(user, password);
        return true;
    }
    std::optional<Secret> load(const std::string& service) override
    {
        const auto found = m_items->find(service);
        if (found == m_items->end()) {
            return std::nullopt;
        }
        return found->second;
    }
    bool remove(const std::string& service) override { return m_items->erase(service) > 0; }

private:
    bool m_available;
    std::map<std::string, Secret>* m_items;
};

TEST(SecretStoreTest, RoundTripAndDelete)
{
    std::map<std::string, Secret> items;
    const SecretStore store(std::make_unique<FakeBackend>(true, &items));
    EXPECT_TRUE(store.isAvailable());
    EXPECT_FALSE(store.loadSecret(SECRET_Q7).has_value());
    // An empty secret is refused before anything reaches the map.
    EXPECT_FALSE(store.storeSecret(SECRET_Q7, Secret()));
    EXPECT_TRUE(items.empty());

    ASSERT_TRUE(store.storeSecret(SECRET_Q7, Secret("anna@example.org", SecretValue(NON_ASCII))));
    // The second save replaces the first, so the map ends with one item, under the later user.
    ASSERT_TRUE(store.storeSecret(SECRET_Q7, Secret("ben@example.org", SecretValue(NON_ASCII))));
    const auto loaded = store.loadSecret(SECRET_Q7);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->getUser(), "ben@example.org");
    EXPECT_EQ(loaded->getPassword().GetAsString(), NON_ASCII);
    EXPECT_EQ(items.size(), 1U);

    EXPECT_TRUE(store.deleteSecret(SECRET_Q7));
    EXPECT_FALSE(store.loadSecret(SECRET_Q7).has_value());
    EXPECT_FALSE(store.deleteSecret(SECRET_Q7));
}

TEST(SecretStoreTest, UnavailableStoreWritesNothing)
{
    std::map<std::string, Secret> items;
    // Put into the map directly, since the store would refuse. The item does exist, so the empty
    // load and the failed delete below come from the availability check and not from an absent
    // entry.
    items[SECRET_Q7.ToStdString()] = Secret("kept@example.org", SecretValue(wxString("p")));
    const SecretStore store(std::make_unique<FakeBackend>(false, &items));
    EXPECT_FALSE(store.isAvailable());
    EXPECT_FALSE(store.storeSecret(SECRET_Q7, Secret("new@example.org", SecretValue(NON_ASCII))));
    EXPECT_FALSE(store.loadSecret(SECRET_Q7).has_value());
    EXPECT_FALSE(store.deleteSecret(SECRET_Q7));
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items.begin()->second.getUser(), "kept@example.org");
}

}  // namespace

namespace {

TEST(DesktopSecretStoreTest, NoSecretServiceMeansUnavailableAndNothingWritten)
{
    // A session bus that does not exist: the keyring cannot be reached.
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because setenv may invalidate the text that getenv returned. Later the pointer is
    // only compared with null, to tell a variable that was unset from one that was empty.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/q7-test-bus", 1);
    // Created after the variable is changed, so that the backend meets the unreachable address
    // whenever it connects.
    const SecretStore store(createDesktopSecretBackend());
    EXPECT_FALSE(store.isAvailable());
    EXPECT_FALSE(store.storeSecret(SECRET_Q7, Secret("a@example.org", SecretValue(NON_ASCII))));
    EXPECT_FALSE(store.loadSecret(SECRET_Q7).has_value());
    EXPECT_FALSE(store.deleteSecret(SECRET_Q7));
    if (previous != nullptr) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

}  // namespace
