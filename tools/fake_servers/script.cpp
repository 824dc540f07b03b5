/*
 * Chooses the answer to each incoming request and keeps the requests until a reset. Script::take
 * records the request, then tries the scripted routes, the cloud and feedback routes, the
 * changelog, the account routes and the fixed table, in that order, and ends in a 404. The caller
 * then hands the answer to wait, which sits out its delay unless release or reset cuts it short.
 * One mutex, mu_, guards the scripts, the record and the release counter.
 */
#include "tools/fake_servers/script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fake {
namespace {

Answer json_answer(int status, std::string body) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

// The maker's routes that the program calls, with what they answer unless scripted.
const std::map<std::string, Answer>& builtin_routes() {
  static const std::map<std::string, Answer> routes = {
      {"POST /api/v1/telemetry/event/batch", json_answer(200, "{}")},
      {"POST /api/v1/telemetry/event", json_answer(200, "{}")},
      {"POST /api/v1/telemetry/snapshot", json_answer(200, "{}")},
      // Nothing newer for any target, architecture or version.
      {"GET /api/v1/updates/app/*", json_answer(204, "")},
      {"GET /api/v1/roadmap",
       json_answer(200, R"({"in_progress":[{"id":"r1","text":"Nöbet çizelgesinde sürükle bırak"}],)"
                        R"("planned":[{"id":"r2","text":"Veli bilgilendirme"}],)"
                        R"("known_bug":[{"id":"r3","text":"Uzun sınıf adları yazdırmada kesiliyor"}]})")},
      {"GET /api/v1/training-videos",
       json_answer(200, R"([{"key":"home","youtube_id":"aqz-KE-bpKQ","title":"Brenu Orvanta'ya giriş",)"
                        R"("description":"İlk adımlar"},{"key":"settings","youtubeId":"ScMzIvxBSi4","title":"Ayarlar"}])")},
      {"GET /oembed", json_answer(200, R"({"title":"Brenu Orvanta'ya giriş","type":"video"})")},
      // No campaign running.
      {"GET /api/v1/signup-campaigns/active", json_answer(200, R"({"campaign":null})")},
  };
  return routes;
}

// The built-in changelog: 25 releases, newest first, alternating between the program
// (1.0.26 down to 1.0.14) and the engine (2.12 down to 2.1), paged by "limit" and a cursor
// that is the offset of the page's first item ("c" and the number).
Answer changelog_page(const std::string& query) {
  std::size_t limit = 10, offset = 0;
  for (std::size_t start = 0; start < query.size();) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    if (pair.rfind("limit=", 0) == 0) limit = std::strtoul(pair.c_str() + 6, nullptr, 10);
    // A cursor without its "c" is skipped, so the page then starts at the newest release.
    if (pair.rfind("cursor=c", 0) == 0) offset = std::strtoul(pair.c_str() + 8, nullptr, 10);
    start = end + 1;
  }
  constexpr std::size_t kTotal = 25;
  Json items = Json::array();
  for (std::size_t i = offset; i < kTotal && i < offset + limit; ++i) {
    const bool app = i % 2 == 0;
    const std::string version = app ? "1.0." + std::to_string(26 - i / 2) : "2." + std::to_string(12 - i / 2);
    const std::string kind = app ? "app" : "engine";
    char date[16];
    // The dates fall as i grows and stay within the calendar: i = 0 gives 2026-12-28, and i = 24
    // gives month 12 - 8 and day 28 - 24, so 2026-04-04.
    std::snprintf(date, sizeof date, "2026-%02zu-%02zu", 12 - i / 3 % 12, 28 - i % 27);
    items.push_back({{"id", kind + "-" + version},
                     {"kind", kind},
                     {"version", version},
                     {"released_at", date},
                     {"markdown", "## Yenilikler\n\n- " + kind + " " + version + " ile gelen iyileştirme\n- [site](https://example.com) ve [yerel](javascript:alert(1))\n"}});
  }
  // Appended to "c" rather than "c" + text, which GCC 12 warns of as an overlap (-Wrestrict).
  std::string cursor = "c";
  cursor += std::to_string(offset + limit);
  // With a limit of 10 the pages hand out c10, then c20, then null, since 30 is past the 25
  // releases.
  Json next = offset + limit < kTotal ? Json(cursor) : Json(nullptr);
  return json_answer(200, Json{{"items", items}, {"next_cursor", next}}.dump());
}

// Three bytes become four characters, and a short last group is padded with "=". The single byte
// "M" (77) gives n = 77 << 16, whose top two groups of six bits are 19 and 16, so the result is
// "TQ==". The casts to unsigned char keep a byte above 127 from spreading its sign over the other
// bits.
std::string encode_base64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

bool covers(const std::string& route, const std::string& key) {
  if (!route.empty() && route.back() == '*') return key.compare(0, route.size() - 1, route, 0, route.size() - 1) == 0;
  return route == key;
}

}  // namespace

// Expects an object: value() throws a type_error on any other kind of JSON, and also when a key
// holds the wrong type.
Answer answer_from_json(const Json& j) {
  Answer a;
  a.status = j.value("status", 200);
  if (j.contains("body")) a.body = j["body"].is_string() ? j["body"].get<std::string>() : j["body"].dump();
  a.content_type = j.value("content_type", a.content_type);
  if (j.contains("headers"))
    for (const auto& [name, value] : j["headers"].items()) a.headers.emplace_back(name, value.get<std::string>());
  a.delay = std::chrono::milliseconds(j.value("delay_ms", 0));
  a.body_file = j.value("body_file", std::string());
  a.chunked = j.value("chunked", false);
  a.fill_to = j.value("fill_to", std::uint64_t{0});
  const std::string fill = j.value("fill_byte", std::string(" "));
  if (!fill.empty()) a.fill_byte = fill[0];
  a.cut_at = j.value("cut_at", std::uint64_t{0});
  a.pass = j.value("pass", false);
  return a;
}

void Script::set(const Json& routes) {
  std::lock_guard lock(mu_);
  for (const auto& [route, answers] : routes.items()) {
    std::deque<Answer> list;
    if (answers.is_array()) {
      for (const auto& a : answers) list.push_back(answer_from_json(a));
    } else {
      list.push_back(answer_from_json(answers));
    }
    // An empty list gives the route back to its built-in answer. It also keeps every stored list
    // non-empty, which scripted needs before it calls front().
    if (list.empty()) routes_.erase(route);
    else routes_[route] = std::move(list);
  }
}

void Script::reset() {
  {
    std::lock_guard lock(mu_);
    routes_.clear();
    recorded_.clear();
  }
  accounts_.reset();
  cloud_.reset();
  // Runs after the block above has given mu_ back, because release locks it again and the mutex is
  // not recursive.
  release();
}

// Call with mu_ held, since this also uses up the answer. From [503, 200] the first request takes
// 503 and removes it; 200 is then alone in the list and stays.
std::optional<Answer> Script::scripted(const std::string& key) {
  // An exact route before a prefix; of two prefixes the longer.
  auto best = routes_.end();
  for (auto it = routes_.begin(); it != routes_.end(); ++it) {
    if (!covers(it->first, key)) continue;
    if (best == routes_.end() || it->first == key || (best->first != key && it->first.size() > best->first.size()))
      best = it;
  }
  if (best == routes_.end()) return std::nullopt;
  Answer a = best->second.front();
  if (best->second.size() > 1) best->second.pop_front();
  return a;
}

Answer Script::take(const Recorded& request) {
  std::lock_guard lock(mu_);
  recorded_.push_back(request);
  std::string key = request.method + " " + request.path;
  // A "pass" answer is used up here too, and the request goes on below as if unscripted. The key
  // holds no query, so a script applies whatever the query is.
  if (auto a = scripted(key); a && !a->pass) return *a;
  if (Cloud::covers(request.path)) {
    auto bearer = request.headers.find("authorization");
    std::optional<std::string> owner;
    if (bearer != request.headers.end() && bearer->second.rfind("Bearer ", 0) == 0)
      owner = accounts_.owner_of(bearer->second.substr(7));
    if (!owner) return json_answer(401, R"({"error_code":"UNAUTHORIZED"})");
    if (auto got = cloud_.answer(*owner, request.method, request.path, request.query, request.body)) {
      Answer a = json_answer(got->status, std::move(got->body));
      a.content_type = got->content_type;
      return a;
    }
  }
  if (key == "GET /api/v1/changelog") return changelog_page(request.query);
  if (request.method == "POST" && request.path.rfind("/api/v1/auth/", 0) == 0)
    if (auto got = accounts_.answer(request.path, request.body)) {
      Answer a = json_answer(got->status, got->body);
      return a;
    }
  // The first match in map order wins, not the longest, so no two built-in routes should cover the
  // same key.
  for (const auto& [route, answer] : builtin_routes())
    if (covers(route, key)) return answer;
  return json_answer(404, R"({"error_code":"NOT_FOUND"})");
}

Json Script::recorded() const {
  std::lock_guard lock(mu_);
  Json list = Json::array();
  for (const auto& r : recorded_) {
    Json headers = Json::object();
    for (const auto& [name, value] : r.headers) headers[name] = value;
    Json entry = {{"method", r.method}, {"path", r.path}, {"query", r.query}, {"headers", headers}, {"body", r.body}};
    // A binary body (an uploaded backup) goes as base64; "body" then holds it with the
    // bytes that are no UTF-8 replaced.
    try {
      (void)entry.dump();
    } catch (const Json::type_error&) {
      // This yields the body as quoted, escaped JSON text, which the parse on the next line turns
      // back into a plain string. With the raw bytes left in, dumping the list for the control
      // route would throw.
      entry["body"] = Json(r.body).dump(-1, ' ', false, Json::error_handler_t::replace);
      entry["body"] = Json::parse(entry["body"].get<std::string>());
      entry["body_b64"] = encode_base64(r.body);
    }
    list.push_back(std::move(entry));
  }
  return Json{{"requests", list}};
}

void Script::wait(const Answer& answer) {
  if (answer.delay.count() <= 0) return;
  std::unique_lock lock(mu_);
  // Only a release after this point ends the wait: an answer that reads 4 stops when the counter
  // turns 5, while one that starts later reads 5 and waits its full delay. wait_for gives up mu_
  // while sleeping, so other requests and release can go on.
  std::uint64_t generation = release_generation_;
  released_cv_.wait_for(lock, answer.delay, [&] { return release_generation_ != generation; });
}

void Script::release() {
  {
    std::lock_guard lock(mu_);
    // Counted under the lock so that a waiter between checking the counter and falling asleep
    // cannot miss the change.
    ++release_generation_;
  }
  released_cv_.notify_all();
}

}  // namespace fake
