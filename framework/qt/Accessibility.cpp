// Accessible interfaces for the controls whose Qt defaults would mislead a screen
// reader, and names for the edits, which have no text of their own to be read by.
#include "framework/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <vector>

#include "framework/Accessibility.h"
#include "framework/AccessibleName.h"
#include "framework/Wnd.h"
#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"
#include "framework/qt/TextBoxAccessible.h"

namespace qtbackend {

QString ReadOut(const QString& withMnemonics) {
  return QString::fromStdString(WithoutMnemonics(withMnemonics.toStdString()));
}

namespace {

// The link's text and address, kept on its widget (SetAccessibleLink).
constexpr char kLinkText[] = "tarvik.linkText";
constexpr char kLinkUrl[] = "tarvik.linkUrl";

// A radio button or check box. The backend's radio buttons keep their group
// themselves, in template order, instead of Qt's auto-exclusive sets, and Qt's own
// interface reads a checkable button that is not auto-exclusive as a check box.
class ButtonAccessible final : public QAccessibleWidget {
 public:
  ButtonAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->isChecked();
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) return ReadOut(Button()->text());
    return QAccessibleWidget::text(t);
  }

  // Choosing a radio button presses it; a check box toggles. Either is a click, so
  // the dialog hears of it as of a click.
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Button()->isEnabled()) names.prepend(role() == QAccessible::RadioButton ? pressAction() : toggleAction());
    return names;
  }

  void doAction(const QString& name) override {
    if ((name == pressAction() || name == toggleAction()) && Button()->isEnabled()) {
      Button()->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A static text of a dialog; the one that SetAccessibleLink marked is a link, whose
// action is the click that opens it.
class StaticAccessible final : public QAccessibleWidget {
 public:
  explicit StaticAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QAccessible::Role role() const override { return IsLink() ? QAccessible::Link : QAccessible::StaticText; }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (IsLink()) s.linked = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (!widget()->accessibleName().isEmpty() && t == QAccessible::Name) return widget()->accessibleName();
    switch (t) {
      case QAccessible::Name:
        return IsLink() ? widget()->property(kLinkText).toString() : Label()->text();
      case QAccessible::Description:
        return IsLink() ? widget()->property(kLinkUrl).toString() : QAccessibleWidget::text(t);
      default:
        return QAccessibleWidget::text(t);
    }
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (IsLink() && widget()->isEnabled()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& name) override {
    if (name != pressAction() || !IsLink()) {
      QAccessibleWidget::doAction(name);
      return;
    }
    // The same press and release a mouse would give, at the middle of the text.
    QWidget* label = widget();
    const QPointF at = QRectF(label->rect()).center();
    const QPointF global = label->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
  }

 private:
  QLabel* Label() const { return static_cast<QLabel*>(widget()); }
  bool IsLink() const { return widget()->property(kLinkUrl).isValid(); }
};

// Called for each class of an object, most derived first. The backend's controls
// have no meta-object of their own, so they come by the Qt class they derive from;
// a radio button or check box is answered from the first call, which can come while
// the button is still being made.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (className == QLatin1String("QRadioButton")) {
    return new ButtonAccessible(static_cast<QAbstractButton*>(widget), QAccessible::RadioButton);
  }
  if (className == QLatin1String("QCheckBox")) {
    return new ButtonAccessible(static_cast<QAbstractButton*>(widget), QAccessible::CheckBox);
  }
  if (className == QLatin1String("QAbstractScrollArea")) return CreateTextBoxAccessible(widget);
  if (className == QLatin1String("QLabel")) {
    if (auto* label = dynamic_cast<StaticText*>(Window::From(widget))) return new StaticAccessible(label);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  // Factories installed later are asked first: this one comes after Qt's own, which
  // the application installs when it starts.
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

void NameControls(DialogWindow& dialog) {
  // The label just before a control in template order, passing over edits (as
  // AccessibleNameOf finds it).
  QLabel* label = nullptr;
  for (const QPointer<QWidget>& widget : dialog.controls()) {
    Window* window = widget != nullptr ? Window::From(widget.data()) : nullptr;
    if (window == nullptr) continue;
    if (window->kind() == WindowKind::Edit) {
      widget->setAccessibleName(FromGbk(AccessibleNameOf(*window)));
    } else if (window->kind() == WindowKind::ComboBox) {
      // On Linux a screen reader reads a combo box's chosen item as its name, and its
      // label by the label's relation to it.
      widget->setAccessibleName(FromGbk(AccessibleNameOf(*window)));
      if (label != nullptr) label->setBuddy(widget);
    }
    if (window->kind() == WindowKind::Static) {
      label = qobject_cast<QLabel*>(widget.data());
    } else if (window->kind() != WindowKind::Edit) {
      label = nullptr;
    }
  }
}

}  // namespace qtbackend

void SetAccessibleLink(CWnd& wnd, const std::string& text, const std::string& url) {
  qtbackend::Window* window = qtbackend::Window::From(wnd.m_hWnd);
  if (window == nullptr) return;
  QWidget* widget = window->widget();
  widget->setProperty(qtbackend::kLinkText, qtbackend::FromGbk(text));
  widget->setProperty(qtbackend::kLinkUrl, qtbackend::FromGbk(url));
  QAccessibleEvent named(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent described(widget, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&described);
}
