// The engine packages' public key, compiled once into the program's own key library and
// once, with a key the tests generate at configure time, into the tests' key library.
#include "app/engine/engine_signature.h"

#ifndef ORVANTA_ENGINE_PUBLIC_KEY
#define ORVANTA_ENGINE_PUBLIC_KEY ""
#endif

namespace orv::engine {

std::string_view engine_public_key() { return ORVANTA_ENGINE_PUBLIC_KEY; }

}  // namespace orv::engine
