/*
 * Checks by tables how ParseUtils splits server text into user, password, host and port, and how
 * it takes the password out of proxy text. Each valid server row is also turned back into text by
 * getHostPortString. An absent user or password is kept apart from an empty one.
 */
#include "app/ParseUtils.h"

#include <gtest/gtest.h>

TEST(ParseUtilsTest, ServerStringGrammar)
{
    struct Case {
        const char* text;
        bool valid;
        const char* user;      // nullptr: absent
        const char* password;  // nullptr: absent
        const char* host;
        int port;
        const char* hostPort;
    };
    // The last @ ends the credentials and their first colon ends the user, so user:p:a@ss@srv:80
    // gives the password p:a@ss. Credentials need a colon unless they are empty: user@srv:80
    // fails, @srv:80 passes. The port is decimal, from 1 to 65535.
    const Case cases[] = {
        {"srv:8443", true, nullptr, nullptr, "srv", 8443, "srv:8443"},
        {"me@example.org:pw@srv:80", true, "me@example.org", "pw", "srv", 80, "srv:80"},
        {"user:p:a@ss@srv:80", true, "user", "p:a@ss", "srv", 80, "srv:80"},
        {"user@srv:80", false, nullptr, nullptr, "", 0, ""},
        {"srv", false, nullptr, nullptr, "", 0, ""},
        {"srv:", false, nullptr, nullptr, "", 0, ""},
        {"srv:0", false, nullptr, nullptr, "", 0, ""},
        {"srv:65536", false, nullptr, nullptr, "", 0, ""},
        {"srv:abc", false, nullptr, nullptr, "", 0, ""},
        {"srv:80x", false, nullptr, nullptr, "", 0, ""},
        {"srv:65535", true, nullptr, nullptr, "srv", 65535, "srv:65535"},
        {"srv:1", true, nullptr, nullptr, "srv", 1, "srv:1"},
        {"srv:08080", true, nullptr, nullptr, "srv", 8080, "srv:8080"},
        {":443", true, nullptr, nullptr, "", 443, ":443"},
        {"[::1]:8080", true, nullptr, nullptr, "[::1]", 8080, "[::1]:8080"},
        {"@srv:80", true, nullptr, nullptr, "srv", 80, "srv:80"},
        {"user:@srv:80", true, "user", "", "srv", 80, "srv:80"},
        {":pw@srv:80", true, "", "pw", "srv", 80, "srv:80"},
        {"", false, nullptr, nullptr, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto info = ParseUtils::parseServerString(c.text);
        // A mismatch has to end the test here, because the checks below dereference info.
        ASSERT_EQ(info.has_value(), c.valid);
        if (!c.valid) {
            continue;
        }
        EXPECT_EQ(info->user.has_value(), c.user != nullptr);
        // EXPECT goes on after a mismatch, so the optional is tested again before it is read.
        if (c.user != nullptr && info->user) {
            EXPECT_EQ(*info->user, c.user);
        }
        EXPECT_EQ(info->password.has_value(), c.password != nullptr);
        if (c.password != nullptr && info->password) {
            EXPECT_EQ(*info->password, c.password);
        }
        EXPECT_EQ(info->host, c.host);
        EXPECT_EQ(info->port, c.port);
        EXPECT_EQ(ParseUtils::getHostPortString(*info), c.hostPort);
    }
}

TEST(ParseUtilsTest, ProxyTextWithoutPassword)
{
    struct Case {
        const char* text;
        const char* logged;
        const char* password;
    };
    // Unlike parseServerString, these accept a user without a password. passwordOf returns an
    // empty string where there is none.
    const Case cases[] = {
        {"user:secret@proxy:3128", "user@proxy:3128", "secret"},
        {"proxy:3128", "proxy:3128", ""},
        {"user@proxy:3128", "user@proxy:3128", ""},
        {"u:p@ss@proxy:1", "u@proxy:1", "p@ss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseUtils::withoutPassword(c.text), c.logged);
        EXPECT_EQ(ParseUtils::passwordOf(c.text), c.password);
    }
}
