#pragma once

#include <string>
#include <vector>

#include "link/link_failure.h"
#include "ui/prompts.h"

namespace kz {

// The box that says why a link failure happened: its message, kind,
// arguments and details (UTF-8). A failure that needs no box (an
// index naming no pose) has message 0.
struct LinkFailureBox {
  int messageId = 0;
  BoxKind kind = BoxKind::kOk;
  std::vector<std::string> args;
  std::string details;
};
LinkFailureBox BoxFor(const LinkFailure& failure);

// The one box that says why an exchange with the robot failed: message 166
// with the failure's kind for the Wi-Fi card's transport (its details the
// HTTP client's own words), 167 for something at the card's address that is
// no card, and the message of each other fault.
void ShowLinkFailure(Prompts& prompts, const LinkFailure& failure);

// The failure as one text (UTF-8), for the details of a box of the
// caller's own that says what could not be done.
std::string LinkFailureText(const LinkFailure& failure);

}  // namespace kz
