#pragma once
#include <chrono>
#include <string>

namespace orv::telemetry {

// "{Unix time in nanoseconds}-{n}", n the next value of one process-wide counter shared by
// the session, every usage event and every solve event.
std::string new_event_id();

// UTC "YYYY-MM-DDTHH:MM:SS.mmmZ" of the whole milliseconds since the Unix epoch; a clock
// before 1970 gives the epoch itself.
std::string format_event_timestamp(std::chrono::system_clock::time_point t);
std::string format_event_timestamp();

}  // namespace orv::telemetry
