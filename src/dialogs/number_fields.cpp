/*
 * Turns a number field's text into a value or refuses it. FieldValue decides, RefuseField names
 * the field by its caption, states its range and focuses it, and TakeField reads the control and
 * joins the two.
 */
#include "dialogs/number_fields.h"

#include "ui/dialog_template.h"
#include "ui/messages.h"

namespace kz {

std::optional<int> FieldValue(const std::string& text, const NumberField& field,
                              std::optional<int> shown) {
  // The text is compared with the shown value's decimal form, so a shown value outside the range,
  // such as 5000 in a field of 0 to 3000, passes until the user edits it.
  if (shown && text == std::to_string(*shown)) return shown;
  const std::optional<int> value = ParseStrictFieldNumber(text);
  if (!value || *value < field.lower || *value > field.upper) return std::nullopt;
  return value;
}

std::string FieldCaption(const NumberField& field) {
  const DialogTemplate* dialog = FindDialogTemplate(field.templateId);
  return dialog ? std::string(CaptionBefore(*dialog, field.id)) : std::string();
}

void RefuseField(const NumberField& field, Controls& controls, Prompts& prompts) {
  prompts.ShowMessage(
      kMsgValueOutOfRange, BoxKind::kExclamation,
      {FieldCaption(field), std::to_string(field.lower), std::to_string(field.upper)});
  controls.Focus(field.id);
}

std::optional<int> TakeField(const NumberField& field, Controls& controls, Prompts& prompts,
                             std::optional<int> shown) {
  const std::optional<int> value = FieldValue(controls.Text(field.id), field, shown);
  if (!value) RefuseField(field, controls, prompts);
  return value;
}

}  // namespace kz
