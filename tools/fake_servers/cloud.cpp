/*
 * Keeps cloud backups and feedback tickets in memory for each owner and answers the HTTP routes
 * that work on them. answer() takes the lock, finds the owner's account and hands the rest of the
 * path to backups() or feedback(), which run under that lock and must not take it again. The
 * control functions act from the other side, as support staff replying to a ticket or as a backup
 * that already exists, and change the same accounts. One counter numbers backups, tickets,
 * messages and attachments alike.
 */
#include "tools/fake_servers/cloud.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace fake {
namespace {

using Json = nlohmann::json;

// An account that holds 30 backups has its next upload refused; the older ones are not dropped to
// make room.
constexpr std::size_t kMaxBackups = 30;
// Counts the decoded PNG bytes, not the longer base64 text they arrive in.
constexpr std::size_t kMaxShotBytes = 1'500'000;
constexpr std::uint32_t kMaxShotSide = 1600;
constexpr std::size_t kMaxShots = 3;

CloudAnswer json_answer(int status, const Json& body) { return {status, body.dump(), "application/json"}; }
CloudAnswer error(int status, const char* code) { return json_answer(status, Json{{"error_code", code}}); }

// The current time in UTC with milliseconds, in the form 2027-05-31T08:05:09.007Z. Both parts come
// from one clock reading, so the milliseconds belong to the second shown. The fixed width makes
// texts sort in order of time.
std::string now_text() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];  // room for the widest int in every field, so the text is never cut
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// application/x-www-form-urlencoded, as the program writes it.
std::map<std::string, std::string> form_pairs(const std::string& query) {
  // Turns "+" into a space and "%XX" into its byte, so "a%2Bb+c" becomes "a+b c". A "%" without
  // two hex digits after it is kept as it stands.
  auto decode = [](std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+') out += ' ';
      else if (s[i] == '%' && i + 2 < s.size() + 0 && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
        out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
        i += 2;
      } else out += s[i];
    }
    return out;
  };
  std::map<std::string, std::string> pairs;
  // Splits on "&" before anything is decoded, so an escaped "%26" stays inside its value. A part
  // without "=" is skipped, and a name that comes twice keeps its last value.
  for (std::size_t start = 0; start < query.size();) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string_view pair(query.data() + start, end - start);
    auto eq = pair.find('=');
    if (eq != std::string_view::npos) pairs[decode(pair.substr(0, eq))] = decode(pair.substr(eq + 1));
    start = end + 1;
  }
  return pairs;
}

// Decodes padded base64, or gives none when the length is not a multiple of four or a character is
// outside the alphabet. Empty text decodes to an empty string, which is not a failure.
std::optional<std::string> decode_base64(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = text[i + k] == '=' ? 0 : value(text[i + k]);
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0) return std::nullopt;
    // Four values of 6 bits make 24 bits, or three bytes. "TWE=" gives 19, 22, 4 and 0, so n is
    // 0x4D6100; the bytes 0x4D and 0x61 are written as "Ma", and the padding leaves out the third.
    std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>(n >> 16);
    if (text[i + 2] != '=') out += static_cast<char>((n >> 8) & 0xFF);
    if (text[i + 3] != '=') out += static_cast<char>(n & 0xFF);
  }
  return out;
}

// Reads four bytes with the highest first, so 00 00 06 40 is 1600. The caller makes sure that at +
// 4 lies within the string. Without the cast to unsigned char, a byte of 0x80 or more could be
// sign-extended and spoil the higher bits.
std::uint32_t big_endian32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// A PNG whose header states the given size, within the byte and pixel limits.
std::optional<std::string> checked_png(const Json& shot) {
  if (!shot.is_object() || !shot.contains("data_b64") || !shot["data_b64"].is_string()) return std::nullopt;
  if (!shot.contains("width") || !shot["width"].is_number_integer() || !shot.contains("height") ||
      !shot["height"].is_number_integer())
    return std::nullopt;
  auto png = decode_base64(shot["data_b64"].get<std::string>());
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  // The order matters: the size is checked before anything is read at a fixed place. The 24 bytes
  // are the signature (8), the length and type of the first chunk (4 + 4) and the width and height
  // (4 + 4) read below.
  if (!png || png->size() > kMaxShotBytes || png->size() < 24 || png->compare(0, 8, kSignature) != 0 ||
      png->compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  const std::uint32_t width = big_endian32(*png, 16), height = big_endian32(*png, 20);
  if (width != shot["width"].get<std::uint32_t>() || height != shot["height"].get<std::uint32_t>()) return std::nullopt;
  // A side of 1600 still passes and 1601 does not. The checks stop at the header, so the image
  // data itself is not looked at.
  if (width == 0 || height == 0 || width > kMaxShotSide || height > kMaxShotSide) return std::nullopt;
  return png;
}

std::string text_of(const Json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first page of a database as SQLite writes it: its header, all that a listing and a
// download look at.
std::string small_database() {
  std::string bytes(4096, '\0');
  // The length is given because the text ends in a zero byte that belongs to the header; without
  // it the string would stop before that byte.
  bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
  bytes[16] = 0x10;  // page size 4096
  bytes[18] = bytes[19] = 1;
  bytes[21] = 64, bytes[22] = 32, bytes[23] = 32;
  bytes[27] = 1;  // change counter 1, "version valid for" 0: the page count is not relied on
  bytes[31] = 1;
  return bytes;
}

}  // namespace

// Tells whether a path belongs here: a base itself or something below it after a slash, so
// "/api/bridge/backups/cloud-1" does and "/api/bridge/backups2" does not. answer() compares the
// prefix alone and relies on this stricter test having been made.
bool Cloud::covers(const std::string& path) {
  auto under = [&](std::string_view base) {
    return path.compare(0, base.size(), base) == 0 && (path.size() == base.size() || path[base.size()] == '/');
  };
  return under("/api/bridge/backups") || under("/api/v1/feedback");
}

std::optional<CloudAnswer> Cloud::answer(const std::string& owner, const std::string& method, const std::string& path,
                                         const std::string& query, const std::string& body) {
  std::lock_guard lock(mu_);
  // Creates the account on first use, so an owner without any data gets empty lists and not an
  // error.
  Account& account = accounts_[owner];
  const std::string backups_base = "/api/bridge/backups", feedback_base = "/api/v1/feedback";
  if (path.compare(0, backups_base.size(), backups_base) == 0)
    return backups(account, method, path.substr(backups_base.size()), query, body);
  if (path.compare(0, feedback_base.size(), feedback_base) == 0)
    return feedback(account, method, path.substr(feedback_base.size()), body);
  return std::nullopt;
}

// rest is what follows the base path: empty for the list and for uploads, "/" and an id for a
// single backup.
CloudAnswer Cloud::backups(Account& account, const std::string& method, const std::string& rest,
                           const std::string& query, const std::string& body) {
  if (rest.empty()) {
    if (method == "GET") {
      Json list = Json::array();
      for (const auto& b : account.backups) list.push_back(b.entry);
      return json_answer(200, list);
    }
    if (method != "POST") return error(405, "METHOD_NOT_ALLOWED");
    auto pairs = form_pairs(query);
    if (pairs["name"].empty() || pairs["created_at"].empty()) return error(400, "FIELD_REQUIRED");
    if (account.backups.size() >= kMaxBackups) return error(413, "BACKUP_QUOTA_EXCEEDED");
    // The server sets the id, the size and the upload time, while name and created_at are taken
    // from the query. An upload is recorded as "manual"; other kinds come in through
    // control_seed_backup().
    Json entry = {{"id", "cloud-" + std::to_string(++next_id_)}, {"name", pairs["name"]},
                  {"created_at", pairs["created_at"]}, {"size_bytes", body.size()}, {"kind", "manual"},
                  {"uploaded_at", now_text()}};
    account.backups.push_back({entry, body});
    return json_answer(201, entry);
  }
  const std::string id = rest.substr(1);
  for (auto it = account.backups.begin(); it != account.backups.end(); ++it) {
    if (it->entry["id"] != id) continue;
    if (method == "GET") return {200, it->bytes, "application/octet-stream"};
    if (method == "DELETE") {
      // The erase makes the iterator invalid, so the function returns at once and does not go on
      // with the loop.
      account.backups.erase(it);
      return {204, "", "application/json"};
    }
    return error(405, "METHOD_NOT_ALLOWED");
  }
  return error(404, "NOT_FOUND");
}

// Checks the whole request before it stores anything, then files the ticket with its first message
// and its pictures.
CloudAnswer Cloud::create_ticket(Account& account, const std::string& raw) {
  Json body = Json::parse(raw, nullptr, false);
  if (!body.is_object()) return error(400, "VALIDATION_FAILED");
  for (const char* key : {"type", "title", "message"})
    if (text_of(body, key).empty()) return error(400, "FIELD_REQUIRED");
  Json shots = body.value("screenshots", Json::array());
  if (!shots.is_array() || shots.size() > kMaxShots) return error(422, "FEEDBACK_ATTACHMENT_INVALID");
  Json attachments = Json::array();
  // Holds the pictures back until every one has passed. If the third is bad, the first two are
  // dropped with this vector and no attachment is left without a ticket; only their numbers are
  // used up.
  std::vector<std::pair<std::string, std::string>> stored;
  for (const auto& shot : shots) {
    auto png = checked_png(shot);
    if (!png) return error(422, "FEEDBACK_ATTACHMENT_INVALID");
    std::string id = "a-" + std::to_string(++next_id_);
    stored.emplace_back(id, std::move(*png));
    attachments.push_back({{"id", id}});
  }
  for (auto& [id, png] : stored) attachments_[id] = std::move(png);
  const std::string now = now_text();
  // Continues the shared counter. Starting from 0, a request with two pictures gets a-1 and a-2,
  // then ticket t-3 with message m-4.
  const std::size_t number = ++next_id_;
  Json ticket = {{"id", "t-" + std::to_string(number)},
                 {"number", number},
                 {"type", text_of(body, "type")},
                 {"title", text_of(body, "title")},
                 {"status", "pending"},
                 {"created_at", now},
                 {"updated_at", now},
                 {"resolved_at", nullptr},
                 {"unread", false},
                 {"messages", Json::array({{{"id", "m-" + std::to_string(++next_id_)},
                                            {"author", "user"},
                                            {"body", text_of(body, "message")},
                                            {"created_at", now},
                                            {"attachments", attachments}}})}};
  Json client = Json::object();
  for (const char* key : {"platform", "app_version", "os", "engine_version", "user_agent"})
    if (body.contains(key)) client[key] = body[key];
  account.tickets.push_back(ticket);
  // Added to the stored copy only, so the answer below goes out without the client details. They
  // can be seen through tickets().
  account.tickets.back()["client"] = client;
  return json_answer(201, ticket);
}

CloudAnswer Cloud::feedback(Account& account, const std::string& method, const std::string& rest,
                            const std::string& raw) {
  // Takes the ticket by value, so erasing a member here leaves the stored one whole.
  auto shown = [](Json ticket) {
    ticket.erase("client");
    return ticket;
  };
  if (rest.empty()) {
    if (method == "POST") return create_ticket(account, raw);
    Json list = Json::array();
    // Goes backwards so that the newest ticket comes first, and gives a summary without the
    // messages.
    for (auto it = account.tickets.rbegin(); it != account.tickets.rend(); ++it)
      list.push_back({{"id", (*it)["id"]}, {"type", (*it)["type"]}, {"title", (*it)["title"]},
                      {"status", (*it)["status"]}, {"updated_at", (*it)["updated_at"]}, {"unread", (*it)["unread"]}});
    return json_answer(200, list);
  }
  std::string id = rest.substr(1), tail;
  // Splits "/t-3/messages" into the id "t-3" and the tail "/messages". For "/t-3" the tail stays
  // empty, which means the ticket itself.
  if (auto slash = id.find('/'); slash != std::string::npos) {
    tail = id.substr(slash);
    id = id.substr(0, slash);
  }
  // Points at the stored ticket and not at a copy, so the changes made below are kept.
  Json* ticket = nullptr;
  for (auto& t : account.tickets)
    if (t["id"] == id) ticket = &t;
  if (!ticket) return error(404, "FEEDBACK_NOT_FOUND");
  if (tail.empty() && method == "GET") return json_answer(200, shown(*ticket));
  if (tail == "/seen" && method == "POST") {
    (*ticket)["unread"] = false;
    return {204, "", "application/json"};
  }
  if (tail == "/messages" && method == "POST") {
    // A resolved ticket takes no more messages from the user. On any other, a message sets the
    // status back to "pending", also after it was "answered".
    if ((*ticket)["status"] == "resolved") return error(409, "FEEDBACK_CLOSED");
    Json body = Json::parse(raw, nullptr, false);
    const std::string message = body.is_object() ? text_of(body, "message") : std::string();
    if (message.empty()) return error(400, "FIELD_REQUIRED");
    const std::string now = now_text();
    (*ticket)["messages"].push_back({{"id", "m-" + std::to_string(++next_id_)}, {"author", "user"}, {"body", message},
                                     {"created_at", now}, {"attachments", Json::array()}});
    (*ticket)["status"] = "pending";
    (*ticket)["updated_at"] = now;
    return json_answer(200, shown(*ticket));
  }
  const std::string attachments = "/attachments/";
  // For the tail "/attachments/a-1" the id looked up is "a-1". The ticket in the path has to exist
  // too, or the request has already ended in a 404.
  if (method == "GET" && tail.compare(0, attachments.size(), attachments) == 0) {
    auto it = attachments_.find(tail.substr(attachments.size()));
    if (it == attachments_.end()) return error(404, "NOT_FOUND");
    return {200, it->second, "image/png"};
  }
  return error(404, "NOT_FOUND");
}

// Replies to a ticket as "admin". The request may name the ticket; without a name the reply goes
// to the newest one of all accounts.
CloudAnswer Cloud::control_answer(const Json& request) {
  if (!request.is_object()) return error(400, "VALIDATION_FAILED");
  std::lock_guard lock(mu_);
  const std::string wanted = text_of(request, "ticket");
  Json* ticket = nullptr;
  for (auto& [owner, account] : accounts_)
    for (auto& t : account.tickets) {
      // Numbers come from the one counter shared by all accounts, so the highest belongs to the
      // ticket filed last, whoever owns it.
      const bool newer = !ticket || t["number"].get<std::uint64_t>() > (*ticket)["number"].get<std::uint64_t>();
      if (wanted.empty() ? newer : t["id"] == wanted) ticket = &t;
    }
  if (!ticket) return error(404, "NOT_FOUND");
  const std::string now = now_text();
  (*ticket)["messages"].push_back({{"id", "m-" + std::to_string(++next_id_)}, {"author", "admin"},
                                   {"body", text_of(request, "body")}, {"created_at", now},
                                   {"attachments", Json::array()}});
  // Resolving closes the ticket to further user messages. A reply without it sets "answered" and
  // clears resolved_at, which opens a resolved ticket again. Either way the ticket is unread until
  // the user's "/seen".
  const bool resolve = request.value("resolve", false);
  (*ticket)["status"] = resolve ? "resolved" : "answered";
  (*ticket)["resolved_at"] = resolve ? Json(now) : Json(nullptr);
  (*ticket)["updated_at"] = now;
  (*ticket)["unread"] = true;
  return {204, "", "application/json"};
}

// Puts a backup into the account without an upload, creating the account if need be. Neither the
// quota nor empty fields are checked, and the entry has no uploaded_at.
CloudAnswer Cloud::control_seed_backup(const Json& request) {
  if (!request.is_object()) return error(400, "VALIDATION_FAILED");
  std::lock_guard lock(mu_);
  Account& account = accounts_[text_of(request, "email")];
  std::string bytes = small_database();
  // Built before the bytes are moved into the account below, as the size has to be read while they
  // are still here.
  Json entry = {{"id", "cloud-" + std::to_string(++next_id_)}, {"name", text_of(request, "name")},
                {"created_at", text_of(request, "created_at")}, {"size_bytes", bytes.size()},
                {"kind", request.value("kind", std::string("manual"))}};
  account.backups.push_back({entry, std::move(bytes)});
  return json_answer(201, entry);
}

// Lists the tickets of all accounts as stored, client details included, and adds the owner to each
// copy.
Json Cloud::tickets() const {
  std::lock_guard lock(mu_);
  Json all = Json::array();
  for (const auto& [owner, account] : accounts_)
    for (const auto& t : account.tickets) {
      all.push_back(t);
      all.back()["owner"] = owner;
    }
  return Json{{"tickets", all}};
}

// The counter next_id_ is left alone, so ids given out before a reset do not come back for
// something else.
void Cloud::reset() {
  std::lock_guard lock(mu_);
  accounts_.clear();
  attachments_.clear();
}

}  // namespace fake
