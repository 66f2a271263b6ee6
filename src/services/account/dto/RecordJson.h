#pragma once

#include <jansson.h>

#include <cstdint>
#include <string>

/// Reading and writing helpers of the account records (sources only: jansson stays out of the
/// record headers).
namespace record_json {

/// True only for JSON true: the strings "true", numbers and null are false.
inline bool readFlag(const json_t* json, const char* name)
{
    return json_is_object(json) && json_is_true(json_object_get(json, name));
}

/// The member when it is an object, else null.
inline json_t* objectMember(const json_t* json, const char* name)
{
    json_t* member = json_is_object(json) ? json_object_get(json, name) : nullptr;
    return json_is_object(member) ? member : nullptr;
}

/// The member when it is an array, else null.
inline json_t* arrayMember(const json_t* json, const char* name)
{
    json_t* member = json_is_object(json) ? json_object_get(json, name) : nullptr;
    return json_is_array(member) ? member : nullptr;
}

/// The array "_embedded"."name" when "_embedded" is an object holding an array of that name,
/// else the top-level array "name"; null when neither exists. The embedded array wins even
/// when it is empty.
inline json_t* embeddedOrTopLevelArray(const json_t* json, const char* name)
{
    if (json_t* embedded = arrayMember(objectMember(json, "_embedded"), name)) {
        return embedded;
    }
    return arrayMember(json, name);
}

/// One JSON object built member by member and written on one line. A text that is not valid
/// UTF-8 cannot become a JSON string: its member is left out.
class ObjectWriter {
public:
    ObjectWriter() : m_json(json_object()) {}
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;
    ~ObjectWriter() { json_decref(m_json); }

    ObjectWriter& text(const char* name, const std::string& value)
    {
        json_object_set_new(m_json, name, json_stringn(value.data(), value.size()));
        return *this;
    }
    ObjectWriter& flag(const char* name, bool value)
    {
        json_object_set_new(m_json, name, json_boolean(value));
        return *this;
    }
    ObjectWriter& number(const char* name, std::int64_t value)
    {
        json_object_set_new(m_json, name, json_integer(static_cast<json_int_t>(value)));
        return *this;
    }
    /// Takes the reference of `value`; a null value leaves the member out.
    ObjectWriter& value(const char* name, json_t* value)
    {
        json_object_set_new(m_json, name, value);
        return *this;
    }
    /// A new object {name: value}, taking the reference of `value`.
    static json_t* wrap(const char* name, json_t* value)
    {
        json_t* object = json_object();
        json_object_set_new(object, name, value);
        return object;
    }
    json_t* json() const { return m_json; }
    std::string str() const;

private:
    json_t* m_json;
};

/// The parsed text of a record's `serialize`, or null when it does not parse.
json_t* parse(const std::string& text);

}  // namespace record_json
