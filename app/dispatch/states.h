#pragma once
// The managed states that command rows inject by name.
#include "app/dispatch/params.h"
#include "app/state/bridge_state.h"
#include "app/state/solve_control.h"
#include "core/db/pool.h"

namespace orv::dispatch {

inline constexpr State<db::DbPool> pool{"pool"};
inline constexpr State<SolveControl> control{"control"};
inline constexpr State<BridgeState> st{"st"};

}  // namespace orv::dispatch
