// The file dialog with its option check box.
#include "gui/file_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "fakes/gui/modal_dialogs.h"
#include "fakes/temp_folder.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

TEST(FileDialog, TheOptionBoxTakesItsTextAndStateAndIsHiddenWithoutText) {
  FileDialogRequest request;
  request.open = false;
  // SystemText hands the dialog the label in the system encoding, so the check below holds only if
  // the dialog decodes it back to the same Unicode text.
  request.optionText = SystemText("姿勢毎のモーションを出力する(判定判定を行う)");
  request.optionChecked = true;
  CFileDlg withBox(request, nullptr);
  withBox.show();
  EXPECT_TRUE(withBox.option().isVisible());
  EXPECT_EQ(withBox.option().text(), "姿勢毎のモーションを出力する(判定判定を行う)");
  EXPECT_TRUE(withBox.option().isChecked());

  // The same request is reused with only the text emptied, so optionChecked is still true and the
  // box is hidden because of the empty text alone.
  request.optionText.clear();
  CFileDlg plain(request, nullptr);
  plain.show();
  EXPECT_FALSE(plain.option().isVisible());
}

TEST(FileDialog, AnswersThePathAsChosenWithTheBoxState) {
  testing::TempFolder folder;
  FileDialogRequest request;
  request.open = false;
  request.defaultExtension = "KM4";
  request.filter = SystemText("ブログラム(KM4)|*.KM4||");
  request.optionText = "per posture";
  request.initialFolder = folder.path();
  CFileDlg dialog(request, nullptr);
  // The "Name|*.ext||" filter comes out in Qt's "Name (*.ext)" form, and the closing double bar
  // adds no empty filter.
  EXPECT_EQ(dialog.nameFilters(), QStringList{"ブログラム(KM4) (*.KM4)"});
  // Ask runs the dialog modally, so the script is queued first and runs once the dialog is open;
  // accept is invoked directly so that it ends within that run.
  testing::WhenModalOpens([&] {
    dialog.option().setChecked(true);
    dialog.selectFile(QString::fromStdString(folder.Path("歩く")));
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
  });
  const auto answer = dialog.Ask();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->path, folder.Path("歩く.KM4")) << "the default extension is added";
  EXPECT_TRUE(answer->optionChecked);

  // A name no Shift_JIS holds is answered as it is.
  CFileDlg another(request, nullptr);
  testing::WhenModalOpens([&] {
    another.selectFile(QString::fromStdString(folder.Path("ダンス🎵")));
    QMetaObject::invokeMethod(&another, "accept", Qt::DirectConnection);
  });
  const auto emoji = another.Ask();
  ASSERT_TRUE(emoji);
  EXPECT_EQ(emoji->path, folder.Path("ダンス🎵.KM4"));

  // The first dialog is asked again, and rejecting it gives an empty answer.
  testing::WhenModalOpens([&] { dialog.reject(); });
  EXPECT_FALSE(dialog.Ask());
}

TEST(FileDialog, AnInitialNameEndingInASeparatorIsTheFolderToStartIn) {
  testing::TempFolder folder;
  FileDialogRequest request;
  request.open = false;
  request.defaultExtension = "KM4";
  request.initialName = folder.path() + "/";
  CFileDlg dialog(request, nullptr);
  // The folder is taken from initialName when the dialog is built, before Ask runs.
  EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(folder.path()));
  testing::WhenModalOpens([&] {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "") << "no file is named after the folder";
    dialog.reject();
  });
  EXPECT_FALSE(dialog.Ask());
}

}  // namespace
}  // namespace kz
