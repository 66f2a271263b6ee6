#include "utils/xml/XmlUtils.h"

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <string>

namespace {

class XmlUtilsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { xercesc::XMLPlatformUtils::Terminate(); }
};

}  // namespace

TEST_F(XmlUtilsTest, TranscodesBetweenUtf8AndTheLibraryForm)
{
    const std::string text = "a\xC3\xA4\xE2\x80\xA9\xF0\x9F\x98\x80";
    EXPECT_EQ(XmlUtils::xmlCh2Str(XmlUtils::str2XmlStr(text).c_str()), text);
    EXPECT_EQ(XmlUtils::str2XmlStr(""), u"");
    EXPECT_EQ(XmlUtils::xmlCh2Str(nullptr), "");

    const std::shared_ptr<XMLCh> name = XmlUtils::ch2XmlChShPtr("q7:code");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name.get()), u"q7:code");
    EXPECT_EQ(XmlUtils::ch2XmlChShPtr(nullptr), nullptr);
}

TEST_F(XmlUtilsTest, WriterAndReaderReplaceTheSameCharactersOneForOne)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::wstring safe;
        std::string utf8;
        std::string cleaned;
    };
    const Case cases[] = {
        {"kept", L"a\tb\nc\rd\u2029\uF475\uFFFD\U0001F600",
         L"a\tb\nc\rd\u2029\uF475\uFFFD\U0001F600",
         "a\tb\nc\rd\xE2\x80\xA9\xEF\x91\xB5\xEF\xBF\xBD\xF0\x9F\x98\x80",
         "a\tb\nc\rd\xE2\x80\xA9\xEF\x91\xB5\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"controls",
         std::wstring(L"a\0b\x01\x08\x0b\x0c\x0e\x1f"
                      L"c",
                      10),
         L"a b      c",
         std::string("a\0b\x01\x08\x0b\x0c\x0e\x1f"
                     "c",
                     10),
         "a b      c"},
        {"non-characters", L"a\uFFFEb\uFFFF", L"a b ",
         "a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF",
         "a b "},
        {"surrogates", std::wstring(L"a") + wchar_t(0xD800) + L"b" + wchar_t(0xDFFF), L"a b ",
         "a\xED\xA0\x80"
         "b\xED\xBF\xBF",
         "a b "},
        {"characters kept behind a shortening", L"a\uFFFE\uFF01\uD55C\u000B.", L"a \uFF01\uD55C .",
         "a\xEF\xBF\xBE\xEF\xBC\x81\xED\x95\x9C\x0B.", "a \xEF\xBC\x81\xED\x95\x9C ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmlUtils::toXmlSafeText(c.text), c.safe);
        EXPECT_EQ(XmlUtils::toXmlSafeText(c.text).size(), c.text.size());
        std::string bytes = c.utf8;
        XmlUtils::cleanXmlBytes(bytes);
        EXPECT_EQ(bytes, c.cleaned);
    }
}

TEST_F(XmlUtilsTest, CleaningLeavesWideEncodingsAlone)
{
    for (const std::string& wide :
         {std::string("\xFF\xFE<\0a\0", 6), std::string("<\0a\0\x0c\0", 6),
          std::string("\0<\0a\0\x0c", 6)}) {
        std::string bytes = wide;
        EXPECT_EQ(XmlUtils::cleanXmlBytes(bytes), 0u);
        EXPECT_EQ(bytes, wide);
    }
    std::string truncated = "a\xEF\xBF";
    EXPECT_EQ(XmlUtils::cleanXmlBytes(truncated), 0u);
    EXPECT_EQ(truncated, "a\xEF\xBF");
}

TEST_F(XmlUtilsTest, IntegersParseOnlyInTheirXmlForm)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"0", 0},
        {" 12 ", 12},
        {"\t-7\n", -7},
        {"+5", 5},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1e3", std::nullopt},
        {"\xC2\xA0"
         "1",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XmlUtils::parseXmlInt(c.text), c.value);
    }
}
