#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/json.h"

namespace orv::dispatch {

// The answer channel of one call. Exactly one of resolve or reject is called per call,
// except for a command that gives no answer (restart_app): then the channel is released
// unanswered, which a shell can tell from its destructor.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual void resolve(OJson value) = 0;
  // The same answer given as its compact JSON text (what codec::compact makes of the
  // value), for results written straight to text. Shells that send text override it.
  virtual void resolve_text(std::string compact) { resolve(OJson::parse(compact)); }
  // `error` is the AppError object of a failed body, or a refusal text as a JSON string.
  virtual void reject(OJson error) = 0;
  // A message that the body sent on one of the call's progress channels, before the
  // answer; shells that carry no channels drop it.
  virtual void progress(std::uint32_t channel, OJson message) {
    (void)channel;
    (void)message;
  }
};

// A call as a shell delivers it: the command name, the argument value (as a rule an object
// keyed by argument name, keys unique and visited in byte order) and the answer channel.
struct Call {
  std::string name;
  Json args;
  std::shared_ptr<Responder> answer;
};

// Sent by a body on its progress channel.
class Channel {
 public:
  Channel(std::shared_ptr<Responder> answer, std::uint32_t id) : answer_(std::move(answer)), id_(id) {}
  std::uint32_t id() const { return id_; }
  void send(OJson message) const { answer_->progress(id_, std::move(message)); }

 private:
  std::shared_ptr<Responder> answer_;
  std::uint32_t id_;
};

// The result of a body that gives no answer at all.
struct NoAnswer {};

}  // namespace orv::dispatch
