/*
 * Holds every dialog's template as constant tables, each dialog's controls read from its own
 * included resource file, and answers lookups over them. FindDialogTemplate scans the table for a
 * matching id. CaptionBefore walks one dialog's controls in tab order while remembering only the
 * control just before, so a field gets a caption only when that control is a label or check box.
 */
#include <array>

#include "ui/control_ids.h"
#include "ui/dialog_template.h"
#include "ui/dialogs.h"

namespace kz {
namespace {

constexpr ControlTemplate kAboutControls[] = {
#include "res/dialogs/about_100.inc"
};

constexpr ControlTemplate kEditorWindowControls[] = {
#include "res/dialogs/editor_window_102.inc"
};

constexpr ControlTemplate kNinshikiControls[] = {
#include "res/dialogs/ninshiki_171.inc"
};

constexpr ControlTemplate kLedControls[] = {
#include "res/dialogs/led_131.inc"
};

constexpr ControlTemplate kSoundControls[] = {
#include "res/dialogs/sound_132.inc"
};

constexpr ControlTemplate kParamControls[] = {
#include "res/dialogs/param_170.inc"
};

constexpr ControlTemplate kDryRunControls[] = {
#include "res/dialogs/dry_run_180.inc"
};

constexpr ControlTemplate kRecoveryControls[] = {
#include "res/dialogs/recovery_190.inc"
};

// DialogTemplates returns the dialogs in this order; FindDialogTemplate returns the first with a
// matching id.
constexpr std::array kTemplates = {
    DialogTemplate{100, {"バージョン情報 KZMotion", "About KZMotion"}, 170, 62, kAboutControls},
    DialogTemplate{
        102, {"カゾモーションエディター", "Kazo Motion Editor"}, 403, 459, kEditorWindowControls},
    DialogTemplate{131, {"LED詳細設定", "LED Details"}, 260, 162, kLedControls},
    DialogTemplate{132, {"開始/終了処理設定", "Start/End Processing"}, 205, 107, kSoundControls},
    DialogTemplate{170, {"設定ダイアログ", "Parameters"}, 200, 155, kParamControls},
    DialogTemplate{171, {"音声認識語入力", "Recognition Word"}, 200, 113, kNinshikiControls},
    DialogTemplate{180, {"動作確認", "Dry Run"}, 340, 285, kDryRunControls},
    DialogTemplate{190, {"編集の復元", "Recover Edits"}, 300, 93, kRecoveryControls},
};

}  // namespace

std::span<const DialogTemplate> DialogTemplates() { return kTemplates; }

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate& dialog : kTemplates)
    if (dialog.id == id) return &dialog;
  return nullptr;
}

const char* CaptionBefore(const DialogTemplate& dialog, int id) {
  const ControlTemplate* label = nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    // Only the first control carrying `id` is answered. A label followed by the field gives the
    // label's text; a group box followed by the field gives "".
    if (control.id == id) return label ? Localized(label->text) : "";
    const bool captions =
        control.kind == ControlKind::kLabel || control.kind == ControlKind::kCheckBox;
    // Any other kind clears the remembered caption, so a label two controls back never counts.
    label = captions ? &control : nullptr;
  }
  // An id absent from the dialog also yields "".
  return "";
}

}  // namespace kz
