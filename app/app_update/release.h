#pragma once
// The program's updater, its first half: the update endpoint and the release description
// it answers.
//
// The endpoint is the API server's base followed by
// "/api/v1/updates/app/{{target}}/{{arch}}/{{current_version}}"; the placeholders (also in
// their percent-encoded form) become "linux", the processor architecture ("x86_64",
// "aarch64", ...) and the running version. The server answers 204 (or 404) when it has
// nothing for that target, or 200 with a release description:
//   {"version": "1.3.0", "notes": "...", "url": "https://.../brenu-orvanta-1.3.0.zip",
//    "signature": "<base64 of the package's minisign signature file>", "size": 41234567}
// ("notes" and "size" may be left out; other keys are skipped). A release whose version is
// not newer than the running one counts as no update.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/http/client.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::app_update {

inline constexpr std::string_view kEndpointPath = "/api/v1/updates/app/{{target}}/{{arch}}/{{current_version}}";
inline constexpr std::string_view kTarget = "linux";

struct Release {
  std::string version;
  std::optional<std::string> notes;
  std::string url;
  std::string signature;
  std::optional<std::uint64_t> size;
};

// The updater as one command call builds it: the endpoint, checked.
struct Updater {
  std::string endpoint;
  std::string current_version;
};

// Steps of build_updater: the endpoint must parse as an absolute address ("[app_update]
// bad endpoint: {}"), and its scheme must be https, or http to a loopback host (a server
// on this machine, where nothing crosses a network) ("[app_update] endpoints: {}"). Both
// are UPDATER_CHECK_FAILED.
Result<Updater> build_updater(std::string current_version);

// True for an https address, or an http one whose host is a loopback address.
bool secure_address(std::string_view url, std::string& why);

// The endpoint with its placeholders replaced.
std::string fill_endpoint(const Updater& updater);

// The check: none when no newer release is offered; a failed request, a refused status or
// an unusable description is an error text for "[app_update] check: {}".
struct CheckOutcome {
  std::optional<Release> release;
  std::optional<std::string> failure;
};
CheckOutcome check(const Updater& updater, const http::ClientOptions& options);

// Dotted version order: numeric major.minor.patch, then a pre-release below its release
// (pre-release parts compared as numbers or text, a build part ignored); a version that
// is not of this form is never newer.
bool newer_version(std::string_view candidate, std::string_view running);

// The processor architecture as the update server names it.
std::string architecture();

}  // namespace orv::app_update

namespace orv {
ORV_RECORD(app_update::Release, ORV_FIELD(version), ORV_FIELD(notes), ORV_FIELD(url), ORV_FIELD(signature),
           ORV_FIELD(size));
}
