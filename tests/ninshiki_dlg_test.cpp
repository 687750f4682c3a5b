// The recognition-word dialog's logic on controls held in memory, and its
// word list read from "Ninshiki.csv" beside the settings file, once per
// document.
#include "dialogs/ninshiki_dlg.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "fakes/editor_fixture.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NinshikiDlgTest : public EditorFixture {
 protected:
  // The word table is written before Start() so that the document made there finds it on its first
  // read. The header line is skipped, the second field is the listed word and the fifth is its
  // number: こんにちは is 15, おやすみ 0 and 歩いて 40.
  void SetUp() override {
    folder.Write(
        "Ninshiki.csv",
        SystemText("h\n32,こんにちは,x,y,15,z,w\n32,おやすみ,x,y,0,z,w\n32,歩いて,x,y,40,z,w\n"));
    Start();
  }
  // recognitionNumber is set before OnInit because OnInit both shows it in the number field and
  // selects the word carrying it. Every dialog opened here works on the one shared `controls`.
  CNinshikiDlg Opened(int number) {
    CNinshikiDlg dialog(*document, ui);
    dialog.recognitionNumber = number;
    dialog.OnInit(controls);
    return dialog;
  }
  // Selects a row in memory and then delivers the selection-changed event to the dialog. The
  // result is OnEvent's, which the tests read as "the dialog closed", so a plain pick gives false.
  bool Pick(CNinshikiDlg& dialog, int index) {
    controls.SelectListItem(ctl::kRecognitionWordList, index);
    return dialog.OnEvent(controls, ctl::kRecognitionWordList, ControlEvent::kSelectionChanged);
  }
  MemoryControls controls;
};

// 15 is the first row's number, so row 0 is selected, and all three rows are listed.
TEST_F(NinshikiDlgTest, OpensOnTheNumberWithItsWordSelected) {
  CNinshikiDlg dialog = Opened(15);
  EXPECT_EQ(controls.Text(ctl::kRecognitionNumber), "15");
  EXPECT_EQ(controls.lists[ctl::kRecognitionWordList].size(), 3u);
  EXPECT_EQ(controls.SelectedListItem(ctl::kRecognitionWordList), 0);
  EXPECT_TRUE(controls.IsEnabled(ctl::kRecognitionWordList));
}

// 23 matches no row, so nothing is selected (-1). Picking row 2 writes its 40 into the field. Row
// 1 is numbered 0, which counts as no number, so picking it leaves 40 in place, and OK then takes
// 40.
TEST_F(NinshikiDlgTest, PickingAWordFillsInItsNumberUnlessItHasNone) {
  CNinshikiDlg dialog = Opened(23);
  EXPECT_EQ(controls.SelectedListItem(ctl::kRecognitionWordList), -1);
  EXPECT_FALSE(Pick(dialog, 2));
  EXPECT_EQ(controls.Text(ctl::kRecognitionNumber), "40");
  EXPECT_FALSE(Pick(dialog, 1));
  EXPECT_EQ(controls.Text(ctl::kRecognitionNumber), "40") << "a word numbered 0";
  EXPECT_TRUE(dialog.OnEvent(controls, kIdOk, ControlEvent::kClicked));
  EXPECT_EQ(dialog.recognitionNumber, 40);
}

// A number of 0 marks a refused entry. Spaces around the digits and one leading plus are taken.
// Trailing letters, a doubled sign, 0, 473 and a value too big for an int are all refused.
TEST_F(NinshikiDlgTest, OkTakesOnlyAnIntegerFrom1To472) {
  const struct {
    const char* typed;
    int number;  // 0: refused
  } cases[] = {
      {"1", 1},  {"472", 472}, {" 23 ", 23}, {"+7", 7},  {"0", 0},   {"473", 0},
      {"-1", 0}, {"abc", 0},   {"", 0},      {"12x", 0}, {"+-3", 0}, {"99999999999", 0},
  };
  for (const auto& c : cases) {
    // Each case opens afresh on 5 and clears the shown boxes and the focus, so that the box and
    // the focus move seen are this refusal's alone.
    CNinshikiDlg dialog = Opened(5);
    ui.shown.clear();
    controls.focus = 0;
    controls.SetText(ctl::kRecognitionNumber, c.typed);
    const bool closed = dialog.OnEvent(controls, kIdOk, ControlEvent::kClicked);
    EXPECT_EQ(closed, c.number != 0) << c.typed;
    if (closed) {
      EXPECT_EQ(dialog.recognitionNumber, c.number) << c.typed;
      EXPECT_THAT(ui.shown, IsEmpty()) << c.typed;
      continue;
    }
    // A refusal keeps 5 and leaves the dialog open. It shows one exclamation box naming the field
    // with the bounds 1 and 472, and puts the focus back on the number field.
    EXPECT_EQ(dialog.recognitionNumber, 5) << c.typed;
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange)) << c.typed;
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kExclamation);
    EXPECT_THAT(ui.shown[0].args, ElementsAre("音声認識番号", "1", "472"));
    EXPECT_EQ(controls.focus, ctl::kRecognitionNumber) << c.typed;
  }
}

TEST_F(NinshikiDlgTest, WithoutTheWordFileTheDialogSaysSoAndANumberCanStillBeTyped) {
  std::filesystem::remove(folder.Path("Ninshiki.csv"));
  // The note is the read-failure text, a newline, then the file note that names the path that was
  // looked for.
  const std::string said = std::string(MessageText(kMsgWordsReadFailed)) + "\n" +
                           FormatMessage(kMsgWordsFileNote, {folder.Path("Ninshiki.csv")});
  for (const int closeWith : {kIdOk, kIdCancel}) {
    // The controls are reset each round, so the disabled list and the note come from this opening
    // and not from the one before.
    controls = MemoryControls();
    CNinshikiDlg dialog = Opened(23);
    EXPECT_FALSE(controls.IsEnabled(ctl::kRecognitionWordList));
    EXPECT_EQ(controls.Text(ctl::kRecognitionWordNote), said) << "each time the dialog opens";
    EXPECT_THAT(ui.shown, IsEmpty()) << "no box stands before the dialog";
    controls.SetText(ctl::kRecognitionNumber, "300");
    EXPECT_TRUE(dialog.OnEvent(controls, closeWith, ControlEvent::kClicked));
    // Both buttons close the dialog; only OK takes the typed 300, and Cancel keeps 23.
    EXPECT_EQ(dialog.recognitionNumber, closeWith == kIdOk ? 300 : 23);
  }
}

// Calls LoadRecognitionWords directly on its own controls. SetUp writes no table, so each test
// writes the file it needs.
class LoadRecognitionWordsTest : public EditorFixture {
 protected:
  void SetUp() override { Start(); }
  bool Load(int preselect) { return LoadRecognitionWords(*document, list, preselect); }
  MemoryControls list;
};

// Two rows carry 5; the later one, row 2, ends up selected. Loading again with 7 clears the list
// and fills it anew, with no row selected.
TEST_F(LoadRecognitionWordsTest, TheLastWordWithTheNumberIsSelected) {
  folder.Write("Ninshiki.csv", SystemText("h\n32,はい,a,b,5,c,d\n32,いいえ,a,b,6,c,d\n"
                                          "32,うん,a,b,5,c,d\n"));
  ASSERT_TRUE(Load(5));
  EXPECT_THAT(list.lists[ctl::kRecognitionWordList], ElementsAre("はい", "いいえ", "うん"));
  EXPECT_EQ(list.SelectedListItem(ctl::kRecognitionWordList), 2);
  ASSERT_TRUE(Load(7));
  EXPECT_EQ(list.lists[ctl::kRecognitionWordList].size(), 3u) << "listed afresh";
  EXPECT_EQ(list.SelectedListItem(ctl::kRecognitionWordList), -1);
  EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(LoadRecognitionWordsTest, AMissingFileIsToldEachTimeAndAReadOneKeptForTheDocument) {
  // The failure is not remembered: each attempt looks for the file again, disables the list and
  // names the path in the note, never in a box.
  for (int attempt = 0; attempt < 2; ++attempt) {
    MemoryControls fresh;
    EXPECT_FALSE(LoadRecognitionWords(*document, fresh, 1));
    EXPECT_FALSE(fresh.IsEnabled(ctl::kRecognitionWordList));
    EXPECT_NE(fresh.Text(ctl::kRecognitionWordNote).find(folder.Path("Ninshiki.csv")),
              std::string::npos);
  }
  EXPECT_THAT(ui.shown, IsEmpty());

  // A header-only file reads as an empty table and counts as loaded. After that, a later file
  // holding a row is not read for this document.
  folder.Write("Ninshiki.csv", "header only\n");
  ASSERT_TRUE(Load(1));
  EXPECT_TRUE(RecognitionWordsLoaded(*document));
  folder.Write("Ninshiki.csv", "header\n32,late,a,b,1,c,d\n");
  ASSERT_TRUE(Load(1));
  EXPECT_THAT(list.lists[ctl::kRecognitionWordList], IsEmpty())
      << "an empty table read once stays for the document";
}

}  // namespace
}  // namespace kz::testing
