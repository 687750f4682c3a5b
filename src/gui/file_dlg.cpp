/*
 * Builds a Qt file dialog from a request, with a checkbox added on a row of its own below the
 * dialog's controls. Ask shows it modally and gives back the chosen path and the box's state, or
 * nothing.
 */
#include "gui/file_dlg.h"

#include <QCheckBox>
#include <QGridLayout>

#include "gui/gui_text.h"
#include "platform/paths.h"

namespace kz {
namespace {

// "Description|pattern|...||" as the name filters of a file dialog.
QStringList NameFilters(const std::string& filter) {
  // "Motion|*.km4;*.kzi||" splits into Motion, *.km4;*.kzi, "", "" and gives one filter, "Motion
  // (*.km4 *.kzi)". The loop stops at the empty description and drops a description left without a
  // pattern.
  const QStringList parts = FromSystemText(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
  }
  return filters;
}

}  // namespace

CFileDlg::CFileDlg(const FileDialogRequest& request, QWidget* parent)
    : QFileDialog(parent), option_(new QCheckBox(FromSystemText(request.optionText), this)) {
  // Qt's own dialog is needed for the grid layout that the checkbox is added to further down.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  setNameFilters(NameFilters(request.filter));
  setDefaultSuffix(FromSystemText(request.defaultExtension));
  if (!request.initialFolder.empty()) setDirectory(QString::fromStdString(request.initialFolder));
  // A name ending in a separator is a folder to start in, not a file name.
  if (request.initialName.ends_with(kPathSeparator)) {
    setDirectory(QString::fromStdString(request.initialName));
  } else if (!request.initialName.empty()) {
    selectFile(QString::fromStdString(request.initialName));
  }

  option_->setChecked(request.optionChecked);
  // A request without option text hides the box; its checked state is still returned.
  option_->setVisible(!request.optionText.empty());
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(option_, grid->rowCount(), 0, 1, grid->columnCount());
}

std::optional<FileDialogAnswer> CFileDlg::Ask() {
  // Cancelling, or accepting with nothing selected, gives nullopt; otherwise only the first
  // selected file is used.
  if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return std::nullopt;
  return FileDialogAnswer{selectedFiles().first().toStdString(), option_->isChecked()};
}

}  // namespace kz
