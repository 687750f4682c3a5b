/*
 * Keeps each control's state in maps keyed by id: writers create entries on demand, while readers
 * go through at() or find() so that reading never adds an entry.
 */
#include "fakes/memory_controls.h"

#include <algorithm>

namespace kz::testing {

std::string MemoryControls::Text(int id) const { return at(id).text; }

void MemoryControls::SetText(int id, const std::string& text) {
  controls[id].text = text;
  // Only text writes call onTextChanged; SetChecked and Enable do not.
  if (onTextChanged) onTextChanged(id);
}

bool MemoryControls::IsChecked(int id) const { return at(id).checked; }

void MemoryControls::SetChecked(int id, bool checked) { controls[id].checked = checked; }

bool MemoryControls::IsEnabled(int id) const { return at(id).enabled; }

void MemoryControls::Enable(int id, bool enabled) { controls[id].enabled = enabled; }

void MemoryControls::SetRange(int spinId, int lower, int upper) {
  controls[spinId].lower = lower;
  controls[spinId].upper = upper;
}

void MemoryControls::RemoveAllTabs(int id) {
  tabs[id].clear();
  // Clearing also selects no tab (-1), the same value SelectedTab gives for a row never touched.
  selectedTab[id] = -1;
}

void MemoryControls::InsertTab(int id, int index, const std::string& text) {
  auto& row = tabs[id];
  // An out-of-range index is clamped to the row's ends: -1 inserts first, and 9 on a three-tab row
  // appends.
  const auto at = static_cast<std::size_t>(std::clamp<int>(index, 0, static_cast<int>(row.size())));
  row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), text);
}

int MemoryControls::SelectedTab(int id) const {
  const auto it = selectedTab.find(id);
  return it == selectedTab.end() ? -1 : it->second;
}

void MemoryControls::ClearList(int id) {
  lists[id].clear();
  selectedItem[id] = -1;
}

int MemoryControls::SelectedListItem(int id) const {
  const auto it = selectedItem.find(id);
  return it == selectedItem.end() ? -1 : it->second;
}

const MemoryControls::Control& MemoryControls::at(int id) const {
  // One shared default stands for every id never written, so such a control reads as empty,
  // unchecked and enabled.
  static const Control kUntouched;
  const auto it = controls.find(id);
  return it == controls.end() ? kUntouched : it->second;
}

std::vector<std::string> MemoryControls::TabTexts(int id) const {
  const auto it = tabs.find(id);
  return it == tabs.end() ? std::vector<std::string>() : it->second;
}

}  // namespace kz::testing
