/*
 * Validates address text with inet_pton, copying the view first because inet_pton needs a
 * NUL-terminated string.
 */
#include "platform/ip_address.h"

#include <arpa/inet.h>

#include <string>

namespace kz {

bool IsIpv4Address(std::string_view text) {
  in_addr address{};
  return inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

bool IsIpv6Address(std::string_view text) {
  in6_addr address{};
  return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

}  // namespace kz
