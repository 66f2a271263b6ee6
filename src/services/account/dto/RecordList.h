#pragma once

#include "services/account/dto/RecordJson.h"

#include <vector>

namespace record_json {

/// The records of a JSON array in order, each with the links of its own element; an element
/// that is not an object gives a default record. A null array gives none.
template <class Record> std::vector<Record> readList(json_t* array)
{
    std::vector<Record> records;
    std::size_t index = 0;
    json_t* element = nullptr;
    json_array_foreach(array, index, element)
    {
        Record record;
        record.links = Record::readLinks(element);
        record.deserializeJson(element);
        records.push_back(std::move(record));
    }
    return records;
}

/// A new JSON array of the records' own JSON; a record whose text does not parse is left out.
template <class Record> json_t* writeList(const std::vector<Record>& records)
{
    json_t* array = json_array();
    for (const Record& record : records) {
        if (json_t* json = parse(record.serialize())) {
            json_array_append_new(array, json);
        }
    }
    return array;
}

}  // namespace record_json
