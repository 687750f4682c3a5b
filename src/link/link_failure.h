#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/prompts.h"

namespace kz {

// Why an exchange with the robot's Wi-Fi card failed, as the one box that
// says so. The transport only describes the failure; whoever gives up on the
// exchange shows it, once, so that a failure never stacks box on box.
struct LinkFailure {
  int messageId = 0;  // 166 with the failure's kind, 167, or 240 for a bad host
  BoxKind box = BoxKind::kOk;
  std::vector<std::string> args;  // system text
  std::string details;            // the HTTP client's own words, or the card's answer
  long status = 0;                // the HTTP status the card answered with; 0 without an answer
};

// What an exchange with the card came to: done, or the failure that stopped
// it.
class [[nodiscard]] LinkResult {
 public:
  LinkResult() = default;
  // Implicit, so that an operation that gives up can `return failure;`.
  LinkResult(LinkFailure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const LinkFailure& failure() const { return *failure_; }
  // The card answered, saying that it has no such file.
  bool missing() const { return failure_ && failure_->status == 404; }
  // The card did not answer at all: the link itself is down.
  bool unanswered() const { return failure_ && failure_->status == 0; }

 private:
  std::optional<LinkFailure> failure_;
};

// The failure's box.
void ShowLinkFailure(Prompts& prompts, const LinkFailure& failure);

// The failure as one text (system text), for the details of a box of the
// caller's own that says what could not be done.
std::string LinkFailureText(const LinkFailure& failure);

}  // namespace kz
