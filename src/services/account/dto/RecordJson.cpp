#include "services/account/dto/RecordJson.h"

#include "utils/Converter.h"

namespace record_json {

std::string ObjectWriter::str() const
{
    return Converter::json2str(m_json);
}

json_t* parse(const std::string& text)
{
    json_error_t error;
    return json_loadb(text.data(), text.size(), 0, &error);
}

}  // namespace record_json
