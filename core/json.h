#pragma once
// The one include point of the JSON library.
#include <nlohmann/json.hpp>

namespace orv {
// Values as received: object keys unique (of two equal keys the later wins) and visited
// in ascending byte order.
using Json = nlohmann::json;
// Values as written, and stored or received text read in text order: members keep the
// order in which they were put in.
using OJson = nlohmann::ordered_json;
}  // namespace orv
