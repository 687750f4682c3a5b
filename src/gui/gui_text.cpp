#include "gui/gui_text.h"

#include "platform/text_encoding.h"

namespace kz {

QString FromSystemText(const std::string& cp932) {
  const auto utf8 = Cp932ToUtf8(cp932);
  return utf8 ? QString::fromStdString(*utf8) : QString(QChar::ReplacementCharacter);
}

std::string ToSystemText(const QString& text) {
  // Typed characters that CP932 lacks become '?', one by one, so that the
  // rest of the text survives.
  return ShownAsSystemText(text.toStdString());
}

}  // namespace kz
