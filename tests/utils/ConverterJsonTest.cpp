/*
 * Checks that JSON objects and arrays are written as one line of text, while a scalar or a null
 * pointer gives an empty string.
 */
#include "utils/Converter.h"

#include <gtest/gtest.h>
#include <jansson.h>

TEST(ConverterJsonTest, WritesObjectsAndArraysOnOneLine)
{
    // json2str leaves the caller's reference alone, so the test releases the value itself.
    json_t* object = json_pack("{s:i, s:[s, b]}", "a", 1, "b", "K\xC3\xB6ln", 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Converter::json2str(object), "{\"a\": 1, \"b\": [\"K\xC3\xB6ln\", true]}");
    json_decref(object);

    json_t* scalar = json_integer(5);
    EXPECT_EQ(Converter::json2str(scalar), "");
    json_decref(scalar);
    EXPECT_EQ(Converter::json2str(nullptr), "");
}
