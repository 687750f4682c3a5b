#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/prompts.h"

namespace kz {

// A number field of a dialog template and the whole numbers it takes.
struct NumberField {
  int templateId;
  int id;
  int lower;
  int upper;
};

// The value a number field's text gives under the rule every dialog follows:
// a whole number within the field's range, or `shown` while the text still
// reads as the value the dialog put there (a value from a file or the
// settings is kept as it is; only what the user typed is checked). nullopt
// when the text is refused: blank, not a whole number, too large for one, or
// out of range.
std::optional<int> FieldValue(const std::string& text, const NumberField& field,
                              std::optional<int> shown = std::nullopt);

// The caption the user reads before the field: the label, or the check box
// whose value it is, just before it in tab order.
std::string FieldCaption(const NumberField& field);

// Tells the user the field must hold a whole number within its range
// (message 203, naming the field by its caption) and puts the focus on it.
// What the user typed stays in the field.
void RefuseField(const NumberField& field, Controls& controls, Prompts& prompts);

// The field's value under FieldValue, or nullopt after RefuseField.
std::optional<int> TakeField(const NumberField& field, Controls& controls, Prompts& prompts,
                             std::optional<int> shown = std::nullopt);

}  // namespace kz
