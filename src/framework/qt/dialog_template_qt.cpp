// A dialog template built as widgets: each control placed at its position and size in
// dialog units of the window's font, in template order, which is also the tab order.
#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "framework/qt/dialog_units.h"
#include "framework/qt/dialog_window.h"
#include "framework/qt/segmented_bar_style.h"
#include "framework/text_fit.h"
#include "framework/translation.h"

namespace zal {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// A text of the template as the user reads it: in the user's language.
QString T(const std::string& s) { return s.empty() ? QString() : Q(Tr(s)); }

// A control's widget, made with what the template says of it but not yet placed.
QWidget* MakeWidget(CDialogWindow& window, const ControlTemplate& c) {
  using namespace ctl;
  switch (c.kind) {
    case ControlClass::PushButton: {
      auto* button = new QPushButton(T(c.text), &window);
      const bool isDefault = c.style & kDefault;
      button->setAutoDefault(isDefault);
      button->setDefault(isDefault);
      if (c.id != -1)
        QObject::connect(button, &QPushButton::clicked, &window,
                         [&window, id = c.id] { window.Command(id); });
      return button;
    }
    case ControlClass::Edit: {
      auto* edit = new QLineEdit(&window);
      edit->setAlignment((c.style & kRightAlign) ? Qt::AlignRight | Qt::AlignVCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
      edit->setReadOnly(c.style & kReadOnly);
      edit->setFrame(c.style & kBorder);
      return edit;
    }
    case ControlClass::Static: {
      auto* label = new QLabel(T(c.text), &window);
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case ControlClass::Icon: {
      auto* label = new QLabel(&window);
      const CIcon icon = AfxLoadIcon(c.iconId);
      // The icon's own size governs: the system's standard icon size.
      if (!icon.IsNull())
        label->setPixmap(static_cast<const QIcon*>(icon.Handle())->pixmap(32, 32));
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlClass::ComboBox: {
      auto* combo = new QComboBox(&window);
      combo->setEditable(false);
      for (const std::string& item : c.items) combo->addItem(Q(item));
      if (c.style & kSorted) combo->model()->sort(0);
      combo->setMaxVisibleItems(std::max(4, int(c.items.size())));
      if (c.id != -1)
        QObject::connect(combo, &QComboBox::currentIndexChanged, &window,
                         [&window, id = c.id] { window.SelChange(id); });
      return combo;
    }
    case ControlClass::ProgressBar: {
      auto* bar = new QProgressBar(&window);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(false);
      bar->setOrientation(Qt::Horizontal);
      if (!(c.style & kSmooth)) {
        // A segmented bar; the style goes with the window.
        auto* style = new CSegmentedBarStyle;
        style->setParent(&window);
        bar->setStyle(style);
      }
      return bar;
    }
  }
  return nullptr;
}

// What each label's and button's text needs in the font at hand, beside the width its
// template gives it; the dialog grows by the framework's one rule for them.
double FitScale(const std::vector<std::pair<const ControlTemplate*, QWidget*>>& placed,
                double unitX) {
  std::vector<TextRoom> texts;
  for (const auto& [c, w] : placed) {
    if (c->kind != ControlClass::Static && c->kind != ControlClass::PushButton) continue;
    if (c->text.empty()) continue;
    texts.push_back({double(w->sizeHint().width()), c->cx * unitX});
  }
  return TextFitFactor(texts);
}

}  // namespace

void BuildTemplate(CDialogWindow& window, const DialogTemplate& tmpl) {
  using namespace ctl;
  window.setObjectName(Q(tmpl.name));
  window.setWindowTitle(T(tmpl.caption));

  std::vector<std::pair<const ControlTemplate*, QWidget*>> placed;
  std::map<int, QWidget*> byId;
  for (const ControlTemplate& c : tmpl.controls) {
    QWidget* w = MakeWidget(window, c);
    w->setObjectName(Q(c.name));
    if (c.style & kDisabled) w->setEnabled(false);
    if (!c.accessibleName.empty()) w->setAccessibleName(T(c.accessibleName));
    if (!c.accessibleDescription.empty()) w->setAccessibleDescription(T(c.accessibleDescription));
    // Tab stops take the focus from the keyboard; other controls from the mouse at most.
    const bool focusable = c.kind == ControlClass::PushButton || c.kind == ControlClass::Edit ||
                           c.kind == ControlClass::ComboBox;
    w->setFocusPolicy(!focusable || (c.style & kDisabled) ? Qt::NoFocus
                      : (c.style & kTabStop)              ? Qt::StrongFocus
                                                          : Qt::ClickFocus);
    placed.emplace_back(&c, w);
    if (c.id != -1) {
      byId[c.id] = w;
      std::unique_ptr<CWnd> wrapper = MakeControlWrapper(c.kind);
      wrapper->m_hWnd = w;
      QObject::connect(w, &QObject::destroyed, [raw = wrapper.get()] { raw->m_hWnd = nullptr; });
      window.AddControl(c.id, std::move(wrapper));
    }
  }
  // A label names the control it is for: a screen reader says so, and its mnemonic, where it
  // has one, moves the focus there.
  for (const auto& [c, w] : placed) {
    if (c->labelFor == 0) continue;
    if (const auto it = byId.find(c->labelFor); it != byId.end())
      static_cast<QLabel*>(w)->setBuddy(it->second);
  }

  const QSizeF base = DialogBaseUnits(window.font());
  const double unitX = base.width() / 4.0, unitY = base.height() / 8.0;
  const double s = FitScale(placed, unitX);
  const auto px = [&](int dlu, double unit) { return GrownEdge(dlu * unit, s); };
  for (const auto& [c, w] : placed) {
    // Edges are rounded, not sizes, so that controls that touch in the template touch here.
    const int left = px(c->x, unitX), top = px(c->y, unitY);
    int width = px(c->x + c->cx, unitX) - left;
    int height = px(c->y + c->cy, unitY) - top;
    if (c->kind == ControlClass::Icon) {
      width = w->sizeHint().width();  // the icon's own size governs
      height = w->sizeHint().height();
    }
    // A combo box's template height includes its dropped-down list.
    if (c->kind == ControlClass::ComboBox) height = w->sizeHint().height();
    // A label is at least one line of its font high.
    if (c->kind == ControlClass::Static) height = std::max(height, w->sizeHint().height());
    w->setGeometry(left, top, width, height);
  }
  window.setFixedSize(px(tmpl.cx, unitX), px(tmpl.cy, unitY));

  // The tab order is the template order.
  QWidget* previous = nullptr;
  for (const auto& [c, w] : placed) {
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace zal
