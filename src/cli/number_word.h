#pragma once

#include <optional>
#include <string>

namespace kz {

// A command-line word that is a whole decimal number within [lowest,
// highest]; nullopt for anything else.
std::optional<int> NumberWord(const std::string& text, int lowest, int highest);

}  // namespace kz
