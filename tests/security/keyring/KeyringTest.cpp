// Runs inside a private D-Bus session with an unlocked gnome-keyring (see
// run_in_keyring.sh); the items go to that session's keyring only.
#include "security/SecretStore.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

namespace {

const wxString NON_ASCII = wxString::FromUTF8("\xc3\x9c"
                                              "ber-ge\xc3\xa4ndert \xe2\x82\xac\xf0\x9f\x94\x91");

TEST(KeyringTest, NonAsciiPasswordRoundTrips)
{
    // Uses the shared store with its real backend. If no keyring answers, the assertion below ends
    // the test before anything is written.
    SecretStore& store = SecretStore::getInstance();
    ASSERT_TRUE(store.isAvailable());
    // A name of its own keeps the test away from the item stored under SECRET_Q7 itself.
    const wxString service = SECRET_Q7 + "/test";
    // The result is ignored: an earlier run that stopped halfway may or may not have left an item.
    store.deleteSecret(service);
    EXPECT_FALSE(store.loadSecret(service).has_value());

    ASSERT_TRUE(store.storeSecret(service, Secret("first@example.org", SecretValue(NON_ASCII))));
    // Saving again under the same service has to replace the first user, as the load then shows.
    ASSERT_TRUE(store.storeSecret(service, Secret("anna@example.org", SecretValue(NON_ASCII))));
    const auto loaded = store.loadSecret(service);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->getUser(), "anna@example.org");
    EXPECT_EQ(loaded->getPassword().GetAsString(), NON_ASCII);

    EXPECT_TRUE(store.deleteSecret(service));
    EXPECT_FALSE(store.loadSecret(service).has_value());
}

}  // namespace
