/*
 * Builds failures that carry only a fault, and tells the Wi-Fi card's faults apart from all
 * others.
 */
#include "link/link_failure.h"

#include <utility>

namespace kz {

LinkFailure Failed(LinkFault fault, std::string subject) {
  LinkFailure failure;
  failure.fault = fault;
  failure.subject = std::move(subject);
  return failure;
}

bool IsCardFault(LinkFault fault) {
  switch (fault) {
    case LinkFault::kCardTimedOut:
    case LinkFault::kCardHostNotFound:
    case LinkFault::kCardCannotConnect:
    case LinkFault::kCardCutShort:
    case LinkFault::kCardAborted:
    case LinkFault::kCardTransport:
    case LinkFault::kCardStatus:
    case LinkFault::kCardRefusedUpload:
    case LinkFault::kCardNotACard:
    case LinkFault::kCardHostInvalid:
      return true;
    // kCardHasNoAddon and kStockMainProgram fall here, so unanswered() never holds for them.
    default:
      return false;
  }
}

}  // namespace kz
