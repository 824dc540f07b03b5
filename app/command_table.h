#pragma once
#include <span>

#include "app/dispatch/dispatcher.h"

namespace orv {

// Every command of the program, one row each.
std::span<const dispatch::Command> command_table();

}  // namespace orv
