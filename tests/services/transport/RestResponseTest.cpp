#include "services/transport/RestResponse.h"
#include "services/transport/DTOMapper.h"
#include "services/transport/Hal.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdint>
#include <memory>

namespace {

using Links = std::map<std::string, std::string>;
const std::string ROOT_PATH = "/q7recognition/resources";

TEST(RestResponseTest, LinksOfBodies)
{
    const struct {
        const char* name;
        std::string body;
        Links links;
    } cases[] = {
        {"empty", "", {{"/", ROOT_PATH}}},
        {"self and jobs",
         R"({"_links": {"self": {"href": "/a"}, "jobs": {"href": "/j"}}})",
         {{"/", ROOT_PATH}, {"jobs", "/j"}, {"self", "/a"}}},
        {"not JSON", "<html><body>502</body></html>", {{"/", ROOT_PATH}}},
        {"array", R"([{"_links": {"self": {"href": "/a"}}}])", {{"/", ROOT_PATH}}},
        {"links not an object", R"({"_links": []})", {{"/", ROOT_PATH}}},
        {"stops at a link array",
         R"({"_links": {"self": [{"href": "/a"}], "jobs": {"href": "/j"}}})",
         {{"/", ROOT_PATH}, {"jobs", "/j"}}},
        {"stops at a link without href",
         R"({"_links": {"a": {"href": "/a"}, "b": {"name": "x"}, "c": {"href": "/c"}}})",
         {{"/", ROOT_PATH}, {"a", "/a"}}},
        {"root replaced", R"({"_links": {"/": {"href": "/other"}}})", {{"/", "/other"}}},
    };
    for (const auto& row : cases) {
        const RestResponse answer(200, row.body);
        EXPECT_EQ(answer.getLinkMap(), row.links) << row.name;
        EXPECT_EQ(answer.getBody(), row.body);
        EXPECT_TRUE(answer.getHeaders().empty());
    }
    EXPECT_EQ(RestResponse(200, "").getResourceUrl("self"), "");
    EXPECT_EQ(RestResponse(200, "").getResourceUrl(hal::rel::root), ROOT_PATH);
}

TEST(RestResponseTest, HeadersInAnyCase)
{
    const RestResponse lower(200, "", {{"content-type", "application/json"}});
    const RestResponse upper(200, "", {{"CONTENT-TYPE", "text/html"}});
    EXPECT_EQ(lower.getHeader("Content-Type"), "application/json");
    EXPECT_EQ(upper.getHeader("Content-Type"), "text/html");
    EXPECT_FALSE(lower.getHeader("Retry-After").has_value());
    // Of two names that differ in case only, the one sorting later wins.
    const RestResponse both(200, "", {{"X-A", "first"}, {"x-a", "second"}});
    EXPECT_EQ(both.getHeader("x-A"), "second");
    EXPECT_EQ(both.getHeaders().size(), 1U);
}

TEST(RestResponseTest, RetryAfter)
{
    const struct {
        const char* value;
        std::optional<int> seconds;
    } cases[] = {{"120", 120},
                 {" 120", 120},
                 {"120a", 120},
                 {"-5", -5},
                 {"soon", std::nullopt},
                 {"Wed, 21 Oct 2026 07:28:00 GMT", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& row : cases) {
        const RestResponse answer(503, "", {{"retry-after", row.value}});
        EXPECT_EQ(answer.getRetryAfterSeconds(), row.seconds) << row.value;
    }
    EXPECT_FALSE(RestResponse(503, "").getRetryAfterSeconds().has_value());
}

TEST(HalLinkCacheTest, Keys)
{
    EXPECT_EQ(HalLinkCache::keyOf(hal::path::myuser()), std::string("/\x1fmyuser"));
    EXPECT_EQ(HalLinkCache::keyOf(HalPath()), "");
    EXPECT_EQ(HalLinkCache::keyOf(hal::path::documentsAdvsValid()), std::string("/\x1f"
                                                                                "documents\x1f"
                                                                                "advs\x1fvalid"));
    EXPECT_TRUE(HalLinkCache::allSegmentsCacheable(HalPath()));
    EXPECT_EQ(hal::rel::aiDialogsWebSocket.name, "aiDialogWebSocket");
    EXPECT_EQ(hal::rel::aiDialogStatus.name, "aidialogStatus");
    EXPECT_EQ(hal::rel::aiQueryStatus.name, "aiqueryStatus");
}

TEST(HalLinkCacheTest, RememberOnlyCacheablePaths)
{
    HalLinkCache cache;
    const HalPath paths[] = {HalPath().append(hal::rel::root).append(hal::rel::self),
                             HalPath().append(hal::rel::root).append(hal::rel::securityCode),
                             HalPath().append(hal::rel::root).append(HalRel("plain", false)),
                             HalPath()};
    for (const HalPath& path : paths) {
        cache.remember(path, "/somewhere");
    }
    EXPECT_EQ(cache.size(), 0U);
    cache.remember(hal::path::myuser(), "");
    EXPECT_EQ(cache.size(), 0U);
    cache.remember(hal::path::myuser(), "/u/1");
    cache.remember(hal::path::myuser(), "/u/2");
    EXPECT_EQ(cache.size(), 1U);
    EXPECT_EQ(cache.resolve(hal::path::myuser()), "/u/2");
    EXPECT_FALSE(cache.resolve(HalPath()).has_value());
    EXPECT_FALSE(cache.resolve(hal::path::config()).has_value());
}

TEST(HalLinkCacheTest, InvalidateRemovesThePathAndBelow)
{
    HalLinkCache cache;
    const HalPath documents = hal::path::documents();
    const HalPath documentsLike =
        HalPath().append(hal::rel::root).append(HalRel("documentsX", true));
    HalPath advs = hal::path::documents();
    advs.append(hal::rel::advs);
    cache.remember(HalPath().append(hal::rel::root), "/");
    cache.remember(documents, "/d");
    cache.remember(advs, "/d/a");
    cache.remember(hal::path::documentsAdvsValid(), "/d/a/v");
    cache.remember(documentsLike, "/x");
    cache.invalidate(documents);
    EXPECT_EQ(cache.size(), 2U);
    EXPECT_TRUE(cache.resolve(documentsLike).has_value());
    EXPECT_TRUE(cache.resolve(HalPath().append(hal::rel::root)).has_value());
    cache.invalidate(HalPath());
    EXPECT_EQ(cache.size(), 2U);
    cache.clear();
    EXPECT_EQ(cache.size(), 0U);
}

json_t* parse(const char* text)
{
    json_error_t error;
    return json_loads(text, 0, &error);
}

TEST(DTOMapperTest, ReadInt)
{
    json_t* json = parse(R"({"s": "42", "i": 42, "r": 4.2, "w": "many", "b": true,
        "big": 4294967338, "low": -2147483649, "max": 2147483647, "min": -2147483648,
        "bigText": "4294967338", "padded": "  -7 days"})");
    const struct {
        const char* member;
        int value;
    } cases[] = {{"s", 42},          {"i", 42},          {"r", -1},       {"w", -1},
                 {"b", -1},          {"missing", -1},    {"big", -1},     {"low", -1},
                 {"max", INT32_MAX}, {"min", INT32_MIN}, {"bigText", -1}, {"padded", -7}};
    for (const auto& row : cases) {
        EXPECT_EQ(dto::readInt(json, row.member, -1), row.value) << row.member;
    }
    EXPECT_EQ(dto::readInt(nullptr, "i", 7), 7);
    EXPECT_EQ(dto::readString(json, "s", "d"), "42");
    EXPECT_EQ(dto::readString(json, "i", "d"), "d");
    json_decref(json);
}

TEST(DTOMapperTest, ReadLinksSkipsOtherForms)
{
    json_t* json = parse(R"({"_links": {"a": {"href": "/a"}, "b": [1], "c": {"href": "/c"}}})");
    EXPECT_EQ(dto::readLinks(json), (Links{{"a", "/a"}, {"c", "/c"}}));
    json_decref(json);
    EXPECT_TRUE(dto::readLinks(nullptr).empty());
}

}  // namespace
