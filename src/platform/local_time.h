#pragma once

#include <string>

namespace kz {

// The local time now as "YYYY-MM-DD HH:MM:SS", for what a person reads.
std::string LocalTimeText();

}  // namespace kz
