#include "gui/dialog_font.h"

#include <QStringList>

#include "ui/language.h"

namespace kz {
namespace {

// Pixels rather than points: the layout is computed from this font, and a
// display's reported resolution must not make the text outgrow its controls.
constexpr int kPixelSize = 12;

// IPAPGothic is installed by the setup script; the others are common
// Japanese gothics on other distributions.
QStringList JapaneseFamilies() {
  return {"IPAPGothic",   "IPA Pゴシック", "Noto Sans CJK JP",
          "Noto Sans JP", "VL PGothic",    "TakaoPGothic"};
}

}  // namespace

QFont DialogFont() {
  QFont font;
  QStringList families = JapaneseFamilies();
  // English is set in a Latin face, whose backslash is a backslash (a
  // Japanese face may draw it as a yen sign); Japanese text in it, such as a
  // pose's label, falls back to the Japanese faces.
  if (CurrentLanguage() == Language::kEnglish)
    families = QStringList{"DejaVu Sans", "Noto Sans", "Liberation Sans"} + families;
  font.setFamilies(families);
  font.setPixelSize(kPixelSize);
  return font;
}

}  // namespace kz
