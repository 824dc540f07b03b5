#pragma once
// What a restarted headless run takes over from the run before it, so that the page that
// asked for the restart (after a restore, or an update) finds the program where it was:
// the listening socket, still bound, which queues the page's connections while the program
// starts again, and the token the page holds.
//
// The socket and a pipe that holds the token survive the exec; the environment variable
// kHandoverVariable names the two descriptors ("LISTEN_FD,TOKEN_FD"). The token never
// appears in the arguments or the environment, which other processes can read.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orv::headless {

inline constexpr const char* kHandoverVariable = "ORVANTA_SERVE_HANDOVER";

struct Handover {
  int listen_fd = -1;  // a listening TCP socket bound to 127.0.0.1
  std::string token;
};

// Just before the exec: lets `listen_fd` survive it and passes the token on.
Status prepare_handover(int listen_fd, const std::string& token);

// At the start of a run: takes what the run before left and removes the variable, so that
// no child process (the engine) inherits it, and no descriptor either. None when there is
// no handover, or when what it names is no listening socket on 127.0.0.1 and a token (the
// run then binds anew and makes a new token).
std::optional<Handover> take_handover();

}  // namespace orv::headless
