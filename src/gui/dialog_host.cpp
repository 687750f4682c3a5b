/*
 * Builds a Qt dialog from a template and connects its widgets to a DialogLogic. The constructor
 * creates each control, places it in dialog units fitted to the font, and records it by id.
 * Clicks, edits, Enter, Escape and timer ticks all reach the logic through Route or the timer
 * handler, and the logic closes the dialog by returning true from OnEvent. Run calls Initialise so
 * the logic can fill the controls before exec. After that, the logic reads and changes controls by
 * id through the accessors; each does nothing, or returns an empty value, for an id that names no
 * widget of the right kind.
 */
#include "gui/dialog_host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include "gui/app_icon.h"
#include "gui/dialog_font.h"
#include "gui/group_frame.h"
#include "gui/swatch_button.h"
#include "gui/tab_row.h"
#include "gui/up_down.h"
#include "ui/local_text.h"

namespace kz {

DialogHost::DialogHost(DialogLogic& logic, const DialogTemplate& dialog, QWidget* parent)
    : QDialog(parent), logic_(logic) {
  setFont(DialogFont());
  setWindowTitle(QString::fromUtf8(Localized(dialog.caption)));
  units_ = FitDialogUnits(dialog, font(), *style());
  setFixedSize(units_.Size(dialog.width, dialog.height));

  QWidget* previous = nullptr;
  std::vector<QWidget*> backgrounds;
  for (const ControlTemplate& control : dialog.controls) {
    // Consecutive radio buttons share one button group. Any other control ends the run, so the
    // next radio button starts a new group.
    if (control.kind != ControlKind::kRadioButton) radioGroup_ = nullptr;
    // previous is passed so that a spin can bind to the field before it.
    QWidget* widget = CreateControl(control, previous);
    widget->setGeometry(units_.Rect(control));
    widget->setEnabled(control.enabled);
    // Controls without an id are still created, but the logic cannot reach them.
    if (control.id != kNoId) widgets_[control.id] = widget;
    NameAfterCaption(widget, previous);
    if (control.kind == ControlKind::kGroupBox || control.kind == ControlKind::kTabRow)
      backgrounds.push_back(widget);
    previous = widget;
  }
  // Frames and the tab page lie beneath the controls drawn over them; the
  // later a frame, the nearer the top among frames.
  for (auto it = backgrounds.rbegin(); it != backgrounds.rend(); ++it) (*it)->lower();
}

void DialogHost::NameAfterCaption(QWidget* widget, const QWidget* previous) {
  // Only fields and lists are named. A caption taken from a label or check box loses its '&'
  // mnemonic marker.
  if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget)) return;
  // A screen reader names a field or a list by the caption the user reads
  // before it, as the window's tests find them.
  QString caption;
  if (const auto* label = qobject_cast<const QLabel*>(previous)) caption = label->text();
  if (const auto* box = qobject_cast<const QCheckBox*>(previous)) caption = box->text();
  if (!caption.isEmpty()) widget->setAccessibleName(caption.remove(QLatin1Char('&')));
}

DialogHost::~DialogHost() {
  // With signals blocked, widgets that change while the dialog is destroyed send no events to
  // logic_.
  for (const auto& [id, widget] : widgets_) widget->blockSignals(true);
}

QWidget* DialogHost::CreateControl(const ControlTemplate& control, QWidget* previous) {
  const QString text = QString::fromUtf8(Localized(control.text));
  const int id = control.id;
  switch (control.kind) {
    case ControlKind::kButton:
    case ControlKind::kDefaultButton: {
      auto* button = new QPushButton(text, this);
      button->setDefault(control.kind == ControlKind::kDefaultButton);
      connect(button, &QPushButton::clicked, this,
              [this, id] { Route(id, ControlEvent::kClicked); });
      return button;
    }
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(text, this);
      connect(box, &QCheckBox::clicked, this, [this, id] { Route(id, ControlEvent::kClicked); });
      return box;
    }
    case ControlKind::kRadioButton: {
      auto* radio = new QRadioButton(text, this);
      // radioGroup_ is created on the first radio button of a run and cleared by the constructor
      // when the run ends.
      if (!radioGroup_) radioGroup_ = new QButtonGroup(this);
      radioGroup_->addButton(radio);
      connect(radio, &QRadioButton::clicked, this,
              [this, id] { Route(id, ControlEvent::kClicked); });
      return radio;
    }
    case ControlKind::kDropDownList: {
      auto* list = new QComboBox(this);
      // Only the user's picks notify, as with the platform's list.
      connect(list, &QComboBox::activated, this,
              [this, id] { Route(id, ControlEvent::kSelectionChanged); });
      return list;
    }
    case ControlKind::kLabel: {
      auto* label = new QLabel(text, this);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::kNumberField:
    case ControlKind::kTextField: {
      auto* field = new QLineEdit(this);
      connect(field, &QLineEdit::textChanged, this,
              [this, id] { Route(id, ControlEvent::kTextChanged); });
      connect(field, &QLineEdit::editingFinished, this,
              [this, id] { Route(id, ControlEvent::kEditingFinished); });
      return field;
    }
    case ControlKind::kSpin: {
      // Bound to the field created just before it, as the template promises.
      auto* buddy = qobject_cast<QLineEdit*>(previous);
      Q_ASSERT(buddy);
      // The spin routes its steps under the field's id, not its own. A field without an id leaves
      // onStep unset.
      auto* spin = new UpDown(*buddy, this);
      // A step is a finished edit of the field, as leaving it is.
      for (const auto& [fieldId, widget] : widgets_)
        if (widget == buddy)
          spin->onStep = [this, id = fieldId] { Route(id, ControlEvent::kEditingFinished); };
      return spin;
    }
    case ControlKind::kGroupBox:
      return new GroupFrame(text, this);
    case ControlKind::kTabRow: {
      auto* row = new TabRow(this);
      // currentChanged also fires when code changes the tab, such as through SelectTab, so those
      // changes reach the logic too.
      connect(&row->bar(), &QTabBar::currentChanged, this,
              [this, id] { Route(id, ControlEvent::kSelectionChanged); });
      return row;
    }
    case ControlKind::kSwatch: {
      auto* swatch = new SwatchButton(
          text, [this, id] { return logic_.SwatchColor(id); }, this);
      connect(swatch, &QPushButton::clicked, this,
              [this, id] { Route(id, ControlEvent::kClicked); });
      return swatch;
    }
    case ControlKind::kTextView: {
      auto* view = new QPlainTextEdit(this);
      view->setReadOnly(true);
      // One line per entry, as written: a long line scrolls rather than wraps.
      view->setLineWrapMode(QPlainTextEdit::NoWrap);
      return view;
    }
    case ControlKind::kIcon: {
      auto* icon = new QLabel(this);
      icon->setPixmap(AppIcon().pixmap(units_.Size(control.width, control.height)));
      return icon;
    }
  }
  // A kind not handled above still gets a plain widget, so the constructor never receives null.
  return new QWidget(this);
}

void DialogHost::Initialise() {
  // initialised_ keeps OnInit from running a second time when Initialise is called before Run.
  if (initialised_) return;
  initialised_ = true;
  logic_.OnInit(*this);
  RefreshCaption();
}

int DialogHost::Run() {
  Initialise();
  exec();
  // The result is the id of the control whose event closed the dialog; exec's own return value is
  // not used.
  return closedBy_;
}

QWidget* DialogHost::Widget(int id) const {
  const auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

template <typename WidgetType>
WidgetType* DialogHost::As(int id) const {
  // dynamic_cast gives null for an unknown id or for a widget of another kind, and every accessor
  // below treats that as nothing to do.
  return dynamic_cast<WidgetType*>(Widget(id));
}

void DialogHost::Route(int id, ControlEvent event) {
  if (logic_.OnEvent(*this, id, event)) {
    closedBy_ = id;
    // done ends exec with the id as its result. A closing dialog does not refresh its caption.
    done(id);
    return;
  }
  RefreshCaption();
}

void DialogHost::RefreshCaption() {
  const std::string caption = logic_.Caption();
  // When the logic gives an empty caption, the title stays as it is.
  if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
}

void DialogHost::keyPressEvent(QKeyEvent* event) {
  // A focused push button takes Enter itself; anywhere else Enter is OK.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter routes as a click on OK; if the logic does not close the dialog, it stays open.
    Route(kIdOk, ControlEvent::kClicked);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Escape and the window's close button route as Cancel instead of closing directly, so the logic
// decides whether the dialog closes.
void DialogHost::reject() { Route(kIdCancel, ControlEvent::kClicked); }

std::string DialogHost::Text(int id) const {
  // The order matters: QAbstractButton covers push, check, radio and swatch buttons, each of which
  // gives its own caption.
  if (auto* field = As<QLineEdit>(id)) return field->text().toStdString();
  if (auto* button = As<QAbstractButton>(id)) return button->text().toStdString();
  if (auto* label = As<QLabel>(id)) return label->text().toStdString();
  if (auto* group = As<GroupFrame>(id)) return group->title().toStdString();
  if (auto* view = As<QPlainTextEdit>(id)) return view->toPlainText().toStdString();
  return std::string();
}

void DialogHost::SetText(int id, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (auto* field = As<QLineEdit>(id)) {
    field->setText(shown);  // raises the change notification, as typing does
  } else if (auto* button = As<QAbstractButton>(id)) {
    button->setText(shown);
  } else if (auto* label = As<QLabel>(id)) {
    label->setText(shown);
  } else if (auto* group = As<GroupFrame>(id)) {
    group->setTitle(shown);
  } else if (auto* view = As<QPlainTextEdit>(id)) {
    view->setPlainText(shown);
  }
}

bool DialogHost::IsChecked(int id) const {
  auto* button = As<QAbstractButton>(id);
  return button && button->isChecked();
}

void DialogHost::SetChecked(int id, bool checked) {
  auto* button = As<QAbstractButton>(id);
  if (!button) return;
  // An exclusive group will not let its checked button go unless told to.
  QButtonGroup* group = button->group();
  if (group && !checked) group->setExclusive(false);
  button->setChecked(checked);
  // Exclusivity comes back right after, so unchecking can leave a group with no button checked.
  if (group && !checked) group->setExclusive(true);
}

bool DialogHost::IsEnabled(int id) const {
  QWidget* widget = Widget(id);
  return widget && widget->isEnabled();
}

void DialogHost::Enable(int id, bool enabled) {
  if (QWidget* widget = Widget(id)) widget->setEnabled(enabled);
}

void DialogHost::Focus(int id) {
  if (QWidget* widget = Widget(id)) widget->setFocus(Qt::OtherFocusReason);
}

void DialogHost::SetRange(int spinId, int lower, int upper) {
  if (auto* spin = As<UpDown>(spinId)) spin->SetRange(lower, upper);
}

void DialogHost::Redraw(int id) {
  if (QWidget* widget = Widget(id)) widget->update();
}

void DialogHost::MarkRefused(int id, const std::string& tip) {
  auto* field = As<QLineEdit>(id);
  if (!field) return;
  const QString shownTip = QString::fromStdString(tip);
  // A field already marked with the same tip is left alone, so repeated checks do not restyle it.
  if (!field->styleSheet().isEmpty() && field->toolTip() == shownTip) return;
  field->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d00000; }"));
  field->setToolTip(shownTip);
}

void DialogHost::ClearRefused(int id) {
  auto* field = As<QLineEdit>(id);
  if (!field || field->styleSheet().isEmpty()) return;  // restyling costs; most are unmarked
  field->setStyleSheet(QString());
  field->setToolTip(QString());
}

void DialogHost::RemoveAllTabs(int id) {
  if (auto* row = As<TabRow>(id)) row->RemoveAll();
}

void DialogHost::InsertTab(int id, int index, const std::string& text) {
  if (auto* row = As<TabRow>(id)) row->Insert(index, QString::fromStdString(text));
}

void DialogHost::SelectTab(int id, int index) {
  if (auto* row = As<TabRow>(id)) row->Select(index);
}

int DialogHost::SelectedTab(int id) const {
  auto* row = As<TabRow>(id);
  return row ? row->Selected() : -1;
}

void DialogHost::ClearList(int id) {
  if (auto* list = As<QComboBox>(id)) list->clear();
}

void DialogHost::AddListItem(int id, const std::string& text) {
  if (auto* list = As<QComboBox>(id)) list->addItem(QString::fromStdString(text));
}

void DialogHost::SelectListItem(int id, int index) {
  // setCurrentIndex does not emit activated, so a selection made by code does not reach the logic.
  if (auto* list = As<QComboBox>(id)) list->setCurrentIndex(index);
}

int DialogHost::SelectedListItem(int id) const {
  auto* list = As<QComboBox>(id);
  return list ? list->currentIndex() : -1;
}

void DialogHost::StartTimer(int timerId, int milliseconds) {
  // The map creates a null entry on first use. Each id has one timer, and starting it again
  // restarts it with the new interval.
  QTimer*& timer = timers_[timerId];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timerId] {
      logic_.OnTimer(*this, timerId);
      // A tick may change what the caption shows, so the caption is refreshed just as after a
      // control event.
      RefreshCaption();
    });
  }
  timer->start(milliseconds);
}

void DialogHost::StopTimer(int timerId) {
  // Stopping an id that was never started does nothing.
  if (auto it = timers_.find(timerId); it != timers_.end()) it->second->stop();
}

}  // namespace kz
