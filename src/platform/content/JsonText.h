#pragma once
// Parsing the JSON text of a content file. Unlike nlohmann::json::parse it never throws, and a
// number beyond what a double holds (1e999) is reported at its JSON pointer, as every other
// bad value is.

#include <nlohmann/json.hpp>
#include <string>

namespace vantle {

struct JsonTextError {
  std::string pointer;  // where the bad number stands; "" for a syntax error
  std::string message;  // a syntax error gives its line and column
};

// Parses `text` into `out`; false with `error` filled when it is not valid JSON.
bool ParseJsonText(const std::string& text, nlohmann::json& out, JsonTextError& error);

}  // namespace vantle
