// The public keys of the packages the program installs (the engine's and its own
// updates'), compiled once into the program's own key library and once, with the key the
// tests generate at configure time, into the tests' key library.
#include "app/app_update/install.h"
#include "app/engine/engine_signature.h"

#ifndef ORVANTA_ENGINE_PUBLIC_KEY
#define ORVANTA_ENGINE_PUBLIC_KEY ""
#endif
#ifndef ORVANTA_APP_UPDATE_PUBLIC_KEY
#define ORVANTA_APP_UPDATE_PUBLIC_KEY ""
#endif

namespace orv::engine {

std::string_view engine_public_key() { return ORVANTA_ENGINE_PUBLIC_KEY; }

}  // namespace orv::engine

namespace orv::app_update {

std::string_view app_update_public_key() { return ORVANTA_APP_UPDATE_PUBLIC_KEY; }

}  // namespace orv::app_update
