#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/settings_store.h"

namespace kz::testing {

// A settings file in memory that counts its reads and writes. The test
// keeps `state`; the Settings value owns the store.
class CountingSettingsStore : public SettingsStore {
 public:
  struct State {
    std::string text;
    int loads = 0;
    int saves = 0;
    bool failSaves = false;
  };

  explicit CountingSettingsStore(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::optional<std::string> Load() override {
    ++state_->loads;
    return state_->text;
  }

  bool Save(std::string_view text) override {
    ++state_->saves;
    if (state_->failSaves) return false;
    state_->text = text;
    return true;
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace kz::testing
