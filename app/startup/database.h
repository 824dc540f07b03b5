#pragma once

namespace orv {
class App;
}

namespace orv::startup {

// Opens the database of the data folder (pending restore, pool, migrations, seeds) and
// registers the managed states `pool`, `control` and `st`; answers whether the database
// file was new. A data folder that cannot be resolved or a database that cannot be
// opened stops the process with its message.
bool init_database(App& app);

}  // namespace orv::startup
