#pragma once

#include <string_view>

namespace kz {

// Whether `text` is an IP address as the system's own parser reads one
// (inet_pton): dotted decimal for IPv4, the colon form without brackets for
// IPv6.
bool IsIpv4Address(std::string_view text);
bool IsIpv6Address(std::string_view text);

}  // namespace kz
