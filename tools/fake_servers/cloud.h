#pragma once
// The stand-in's cloud backups (web server) and feedback tickets (API server), kept in
// memory per web account, for the requests that carry a valid access token.
//
// Cloud backups, on "/api/bridge/backups":
//   GET                          200 [BackupEntry, ...] of the account, oldest first
//   POST ?name=&created_at=      the body's bytes; 201 the new BackupEntry (id "cloud-N",
//                                kind "manual"); 413 BACKUP_QUOTA_EXCEEDED past 30 backups
//   GET    /{id}                 200 the bytes (application/octet-stream); 404 NOT_FOUND
//   DELETE /{id}                 204; 404 NOT_FOUND
// Feedback, on "/api/v1/feedback":
//   GET                          200 [{id, type, title, status, updated_at, unread}, ...]
//   POST {type, title, message, screenshots: [{data_b64, width, height}], ...}
//        201 the ticket; 400 FIELD_REQUIRED; 422 FEEDBACK_ATTACHMENT_INVALID for a
//        screenshot that is not a PNG of the stated size, over 1,500,000 bytes, over 1,600
//        pixels on a side, or a fourth one
//   GET  /{id}                   200 the ticket {id, number, type, title, status,
//                                created_at, updated_at, resolved_at, unread, messages}
//   POST /{id}/messages {message}  200 the ticket; 409 FEEDBACK_CLOSED when resolved
//   POST /{id}/seen              204, unread cleared
//   GET  /{id}/attachments/{aid}  200 the PNG (image/png)
// Control routes:
//   POST /_control/feedback/answer  {"ticket"?: id (default: the newest), "body": text,
//        "resolve"?: bool}  a support answer: the ticket turns "answered" (or
//        "resolved") and unread
//   POST /_control/cloud-backup  {"email", "name", "created_at", "kind"?}  a cloud backup
//        of a small database file, as if uploaded from another computer
//   GET  /_control/feedback      every ticket as stored, with the client details the
//        program sent and its "owner" ({"tickets": [...]})
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fake {

struct CloudAnswer {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
};

class Cloud {
 public:
  // The answer to a request of `owner` (an account's e-mail) under one of the two paths,
  // or none when the path is neither.
  std::optional<CloudAnswer> answer(const std::string& owner, const std::string& method, const std::string& path,
                                    const std::string& query, const std::string& body);
  static bool covers(const std::string& path);

  CloudAnswer control_answer(const nlohmann::json& request);
  CloudAnswer control_seed_backup(const nlohmann::json& request);
  nlohmann::json tickets() const;
  void reset();

 private:
  struct Backup {
    nlohmann::json entry;
    std::string bytes;
  };
  struct Account {
    std::vector<Backup> backups;
    std::vector<nlohmann::json> tickets;  // oldest first
  };
  CloudAnswer backups(Account& account, const std::string& method, const std::string& rest, const std::string& query,
                      const std::string& body);
  CloudAnswer feedback(Account& account, const std::string& method, const std::string& rest, const std::string& body);
  CloudAnswer create_ticket(Account& account, const std::string& body);

  mutable std::mutex mu_;
  std::map<std::string, Account> accounts_;
  std::map<std::string, std::string> attachments_;  // id -> PNG bytes
  std::uint64_t next_id_ = 0;
};

}  // namespace fake
