#include "dialogs/ninshiki_dlg.h"

#include <optional>
#include <string>

#include "formats/recognition_words.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz {
namespace {

// Message 199 and the file it is about, in the dialog itself: a box before
// the dialog would stand in the way of the number, which needs no list.
std::string MissingWordsNote(const std::string& path) {
  return std::string(MessageText(kMsgWordsReadFailed)) + "\n" +
         FormatMessage(kMsgWordsFileNote, {path});
}

}  // namespace

bool RecognitionWordsLoaded(const MotionDocument& document) { return document.wordsLoaded; }

bool LoadRecognitionWords(MotionDocument& document, Controls& controls, int preselect) {
  if (!RecognitionWordsLoaded(document)) {
    const std::string path = JoinPath(FolderOf(document.iniPath), "Ninshiki.csv");
    std::string text;
    if (!ReadWholeFile(path, text)) {
      controls.Enable(ctl::kRecognitionWordList, false);
      controls.SetText(ctl::kRecognitionWordNote, MissingWordsNote(path));
      return false;
    }
    document.words = ParseRecognitionWords(text);
    document.wordsLoaded = true;
  }
  controls.ClearList(ctl::kRecognitionWordList);
  int selection = -1;
  for (std::size_t i = 0; i < document.words.size(); ++i) {
    controls.AddListItem(ctl::kRecognitionWordList, ShownFromCp932(document.words[i].text));
    if (document.words[i].number == preselect) selection = static_cast<int>(i);
  }
  controls.SelectListItem(ctl::kRecognitionWordList, selection);
  return true;
}

void CNinshikiDlg::OnInit(Controls& controls) {
  controls.WriteNumber(ctl::kRecognitionNumber, recognitionNumber);
  LoadRecognitionWords(document_, controls, recognitionNumber);
}

bool CNinshikiDlg::OnEvent(Controls& controls, int id, ControlEvent event) {
  if (id == ctl::kRecognitionWordList && event == ControlEvent::kSelectionChanged) {
    const int selected = controls.SelectedListItem(id);
    if (selected >= 0 && static_cast<std::size_t>(selected) < document_.words.size()) {
      // Words without a number of their own leave the typed one.
      const int number = document_.words[static_cast<std::size_t>(selected)].number;
      if (number > 0) controls.WriteNumber(ctl::kRecognitionNumber, number);
    }
    return false;
  }
  if (event != ControlEvent::kClicked) return false;
  if (id == kIdOk) return TakeNumber(controls);
  return id == kIdCancel;
}

bool CNinshikiDlg::TakeNumber(Controls& controls) {
  // No value is kept unchecked: the number must name a dispatch entry.
  const std::optional<int> number = TakeField(kNumberField, controls, prompts_);
  if (!number) return false;
  recognitionNumber = *number;
  return true;
}

}  // namespace kz
