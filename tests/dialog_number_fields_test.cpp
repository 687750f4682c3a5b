// Every number field of every dialog follows one rule at OK: a whole number
// within the field's range is taken; anything else is refused with message
// 203 naming the field and its range, the field focused and still holding
// what was typed, the dialog open and nothing stored.
#include <gmock/gmock.h>

#include <functional>

#include "dialogs/ninshiki_dlg.h"
#include "dialogs/param_dlg.h"
#include "dialogs/sound_dlg.h"
#include "fakes/editor_fixture.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Step = ScriptedUi::ModalStep;

Step Click(int id) { return Step{nullptr, id}; }
Step Type(int id, std::string text) {
  return Step{[id, text](ScriptedControls& c) { c.SetText(id, text); }, id,
              ControlEvent::kTextChanged};
}
Step Pick(int radio, int other) {
  return Step{[radio, other](ScriptedControls& c) {
                c.SetChecked(radio, true);
                c.SetChecked(other, false);
              },
              radio};
}
Step Expect(std::function<void(ScriptedControls&)> check) { return Step{std::move(check), 0}; }

class DialogNumberFieldsTest : public EditorFixture {
 public:
  // For the table's rows.
  using EditorFixture::document;
  using EditorFixture::editor;

  bool RecognitionWord(int preset) {
    CNinshikiDlg dialog(*document, ui);
    dialog.recognitionNumber = preset;
    if (ui.RunModal(dialog) != kIdOk) return false;
    recognitionNumber = dialog.recognitionNumber;
    return true;
  }
  int recognitionNumber = 0;

 protected:
  void SetUp() override {
    WriteSettings("");
    folder.Write("Ninshiki.csv", "header\n");
    Start();
  }
  // Runs the script in the dialog; true when OK closed it.
  bool Run(const std::function<bool()>& open, std::deque<Step> steps) {
    ui.modalSteps = std::move(steps);
    const bool ok = open();
    EXPECT_THAT(ui.modalSteps, IsEmpty()) << "the dialog closed before the script ended";
    return ok;
  }
};

// A number field, how its dialog is opened on it and where OK stores it.
struct FieldRow {
  const char* name;
  int field;
  const char* caption;  // UTF-8
  int lower, upper;
  std::function<bool(DialogNumberFieldsTest&)> open;
  std::vector<Step> before;  // what brings the field into view
  std::function<int(DialogNumberFieldsTest&)> stored;
};

std::vector<FieldRow> Rows() {
  const auto soundDialog = [](DialogNumberFieldsTest& t) {
    return EditStartEndProcessing(*t.document, t.editor);
  };
  const auto paramDialog = [](DialogNumberFieldsTest& t) {
    return EditParameters(*t.document, t.editor);
  };
  return {
      {"start wait",
       sound::kWait,
       "待ち時間",
       0,
       3000,
       soundDialog,
       {},
       [](DialogNumberFieldsTest& t) { return t.document->session.motion().startWait; }},
      {"end wait",
       sound::kWait,
       "待ち時間",
       0,
       3000,
       soundDialog,
       {Pick(sound::kShowEnd, sound::kShowStart)},
       [](DialogNumberFieldsTest& t) { return t.document->session.motion().endWait; }},
      {"slow-replay ratio",
       param::kSlowRatio,
       "サーボ低速　再生時間",
       1,
       999,
       paramDialog,
       {},
       [](DialogNumberFieldsTest& t) { return t.document->slowRatio; }},
      {"program torque",
       param::kProgramTorque,
       "サーボトルク",
       0,
       100,
       paramDialog,
       {Pick(param::kModel2, param::kModel1)},
       [](DialogNumberFieldsTest& t) { return t.document->programTorque; }},
      {"recognition number",
       ctl::kRecognitionNumber,
       "音声認識番号",
       1,
       472,
       [](DialogNumberFieldsTest& t) { return t.RecognitionWord(23); },
       {},
       [](DialogNumberFieldsTest& t) { return t.recognitionNumber; }},
  };
}

TEST_F(DialogNumberFieldsTest, EachFieldTakesAWholeNumberWithinItsRangeAndRefusesTheRest) {
  for (const FieldRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string> refused = {std::to_string(row.lower - 1),
                                              std::to_string(row.upper + 1),
                                              "abc",
                                              "99999",
                                              "99999999999",
                                              "-99999999999",
                                              "",
                                              "  "};
    for (const std::string& typed : refused) {
      SCOPED_TRACE("typed \"" + typed + "\"");
      ui.shown.clear();
      const int before = row.stored(*this);
      const std::string settings = folder.Read("KZMotion.ini");
      std::deque<Step> steps(row.before.begin(), row.before.end());
      steps.push_back(Type(row.field, typed));
      steps.push_back(Click(kIdOk));
      steps.push_back(Expect([&](ScriptedControls& c) {
        EXPECT_EQ(c.focus, row.field);
        EXPECT_EQ(c.Text(row.field), typed) << "what was typed stays";
      }));
      steps.push_back(Click(kIdCancel));
      EXPECT_FALSE(Run([&] { return row.open(*this); }, std::move(steps)));
      ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange));
      EXPECT_EQ(ui.shown[0].kind, BoxKind::kExclamation);
      EXPECT_THAT(ui.shown[0].args,
                  ElementsAre(row.caption, std::to_string(row.lower), std::to_string(row.upper)));
      EXPECT_EQ(row.stored(*this), before);
      EXPECT_EQ(folder.Read("KZMotion.ini"), settings) << "no setting written";
      EXPECT_FALSE(document->session.IsModified());
    }
    for (const int edge : {row.lower, row.upper}) {
      ui.shown.clear();
      std::deque<Step> steps(row.before.begin(), row.before.end());
      steps.push_back(Type(row.field, std::to_string(edge)));
      steps.push_back(Click(kIdOk));
      EXPECT_TRUE(Run([&] { return row.open(*this); }, std::move(steps))) << edge;
      EXPECT_THAT(ui.shown, IsEmpty()) << edge;
      EXPECT_EQ(row.stored(*this), edge);
    }
    MarkAsSaved(*document);
  }
}

// A value the dialog shows as it came from the motion or the settings file
// is not the user's: OK keeps it as it is. The recognition number alone must
// name a dispatch entry, whatever was preset.
TEST_F(DialogNumberFieldsTest, AValueShownAsItCameIsKeptButTheRecognitionNumberIsChecked) {
  ArrangeMotion(*document).motion().startWait = 5000;
  ArrangeMotion(*document).motion().endWait = -3;
  EXPECT_TRUE(Run([&] { return EditStartEndProcessing(*document, editor); }, {Click(kIdOk)}));
  EXPECT_EQ(document->session.motion().startWait, 5000);
  EXPECT_EQ(document->session.motion().endWait, -3);

  document->slowRatio = 0;
  document->programTorque = 250;
  EXPECT_TRUE(Run([&] { return EditParameters(*document, editor); }, {Click(kIdOk)}));
  EXPECT_EQ(document->slowRatio, 0);
  EXPECT_EQ(document->programTorque, 250);
  EXPECT_THAT(ui.shown, IsEmpty());

  EXPECT_FALSE(Run([&] { return RecognitionWord(0); }, {Click(kIdOk), Click(kIdCancel)}));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange));
}

}  // namespace
}  // namespace kz::testing
