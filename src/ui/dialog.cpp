#include "ui/dialog.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "ui/button_mnemonics.h"
#include "ui/data_exchange.h"
#include "ui/dialog_units.h"
#include "ui/help.h"
#include "ui/main_window.h"

namespace zal {
namespace {

// A caption, a system menu with its close box and a frame that does not resize; no
// minimize or maximize box.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

// How long UpdateWindow waits for the window system to put a new window on screen.
constexpr int kExposeWaitMs = 2000;

// Template widths are given in dialog units ("dluWidth" on a control): a quarter of the
// dialog font's average character width each, so that proportions hold in any font.
// Fields and lists take exactly their width (never less than their content needs);
// buttons and bars at least theirs, so that no text is clipped.
void ApplyDialogUnits(QWidget* dialog) {
  const double baseX = DialogBaseUnits(dialog->font()).width();
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    const QVariant dlu = w->property("dluWidth");
    if (!dlu.isValid()) continue;
    const int px = int(dlu.toInt() * baseX / 4.0 + 0.5);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
      w->setFixedWidth(std::max(px, w->minimumSizeHint().width()));
    else
      w->setMinimumWidth(px);
  }
}

}  // namespace

CDialog::CDialog(int nIDTemplate, QWidget* pParentWnd)
    : QDialog(nullptr, kDialogFlags), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {
  setObjectName(DialogName(nIDTemplate));
}

CDialog::~CDialog() {
  if (AfxGetMainWnd() == this) AfxSetMainWnd(nullptr);
}

bool CDialog::CreateWindow(QWidget* pOwner) {
  if (!m_bCreated) {
    LoadTemplate();
    setWindowFlags(kDialogFlags);
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    ApplyDialogUnits(this);
    ApplyLayoutDialogUnits(this);
    InstallButtonMnemonics(this);
    // The framework's buttons: each click is the command of the button's id. None of
    // them becomes the default on its own; a template marks its default button itself.
    for (QPushButton* button : findChildren<QPushButton*>()) {
      if (const int id = ControlId(button->objectName()))
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    m_bCreated = true;
  }
  if (pOwner == this) pOwner = nullptr;
  if (parentWidget() != pOwner) setParent(pOwner, kDialogFlags);

  if (OnInitDialog()) {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
      if (IsOwnedBy(w, this) && w->window() == this && (w->focusPolicy() & Qt::TabFocus) &&
          w->isEnabled() && !w->isHidden()) {
        GotoDlgCtrl(w);
        break;
      }
    }
  }
  return true;
}

int CDialog::DoModal() {
  QWidget* owner = m_pParentWnd ? m_pParentWnd.data() : AfxGetMainWnd();
  if (!CreateWindow(owner)) return -1;
  // Modal to the owner and its owners only: the help window stays usable.
  setWindowModality(Qt::WindowModal);
  const int result = exec();
  // The owner takes the activation back, as it does when an owned window goes away.
  if (QWidget* pOwner = parentWidget(); pOwner && pOwner->isVisible()) pOwner->activateWindow();
  if (AfxGetMainWnd() == this) {
    // The main window has ended: the help window closes with it.
    AfxSetMainWnd(nullptr);
    QuitHelp();
  }
  return result;
}

bool CDialog::Create(int nIDTemplate, QWidget* pParentWnd) {
  Q_UNUSED(nIDTemplate);  // the template is the class's own
  return CreateWindow(pParentWnd ? pParentWnd : AfxGetMainWnd());
}

bool CDialog::UpdateData(bool bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.Failed();
}

void CDialog::EndDialog(int nResult) { done(nResult); }

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnSysCommand(unsigned nID, long) {
  if ((nID & 0xFFF0) == SC_CLOSE) close();
}

void CDialog::OnHelp() { AfxAppHelp(GetHelpContext()); }

void CDialog::OnCommandId(int nID, std::function<void()> handler) {
  m_commands[nID] = std::move(handler);
}

void CDialog::OnCommand(int nID) {
  if (const auto it = m_commands.find(nID); it != m_commands.end()) {
    it->second();
  } else if (nID == IDOK) {
    OnOK();
  } else if (nID == IDCANCEL) {
    OnCancel();
  }
}

void CDialog::accept() { OnCommand(IDOK); }
void CDialog::reject() { OnCommand(IDCANCEL); }

void CDialog::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
    OnHelp();
    return;
  }
  if (key == Qt::Key_F10 && mods == Qt::ShiftModifier && m_pSystemMenu) {
    QWidget* at = focusWidget() ? focusWidget() : this;
    ShowSystemMenu(at->mapToGlobal(at->rect().center()));
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
    // Enter presses the focused button; elsewhere the default button, and where there
    // is none, it is command id 1.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
        focused && focused->window() == this && focused->isEnabled()) {
      focused->click();
      return;
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
      if (button->isDefault() && button->isVisible()) {
        if (button->isEnabled()) button->click();
        return;
      }
    }
    OnCommand(IDOK);
    return;
  }
  QDialog::keyPressEvent(event);  // Esc
}

QMenu* CDialog::GetSystemMenu() {
  if (!m_pSystemMenu) {
    m_pSystemMenu = new QMenu(this);
    m_pSystemMenu->setObjectName(QStringLiteral("SystemMenu"));
    m_pSystemMenu->addAction(QStringLiteral("&Close\tAlt+F4"))->setData(SC_CLOSE);
  }
  return m_pSystemMenu;
}

void CDialog::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_pSystemMenu) {
    event->ignore();
    return;
  }
  ShowSystemMenu(event->globalPos());
}

void CDialog::ShowSystemMenu(const QPoint& globalPos) {
  if (QAction* chosen = m_pSystemMenu->exec(globalPos)) OnSysCommand(chosen->data().toUInt(), 0);
}

QWidget* CDialog::GetDlgItem(int nID) const {
  return findChild<QWidget*>(ControlName(nID));
}

void CDialog::GotoDlgCtrl(QWidget* pCtrl) {
  if (!pCtrl) return;
  // As the window system does when a control of an inactive window takes the focus.
  if (isVisible() && !isActiveWindow()) activateWindow();
  pCtrl->setFocus(Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(pCtrl)) edit->selectAll();
}

void CDialog::CenterWindow() {
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  adjustSize();
  QScreen* screen = owner ? owner->screen() : this->screen();
  const QRect work = screen ? screen->availableGeometry() : QRect();
  const bool ownerShown = owner && owner->isVisible() && !owner->isMinimized();
  // A window that has not been shown yet has no frame; it will get one like its owner's.
  QSize frameSize = frameGeometry().size();
  if (!testAttribute(Qt::WA_WState_Created) || !isVisible()) {
    if (owner) frameSize += owner->frameGeometry().size() - owner->geometry().size();
  }
  QRect frame(QPoint(0, 0), frameSize);
  frame.moveCenter(ownerShown ? owner->frameGeometry().center() : work.center());
  if (work.isValid()) {
    if (frame.right() > work.right()) frame.moveRight(work.right());
    if (frame.bottom() > work.bottom()) frame.moveBottom(work.bottom());
    if (frame.left() < work.left()) frame.moveLeft(work.left());
    if (frame.top() < work.top()) frame.moveTop(work.top());
  }
  move(frame.topLeft());
}

void CDialog::ShowWindow(int nCmdShow) {
  if (nCmdShow == SW_HIDE) {
    hide();
    return;
  }
  show();
  raise();
  activateWindow();
}

void CDialog::UpdateWindow() {
  if (!isVisible()) return;
  // A new window reaches the screen only when the window system has mapped it; until
  // then nothing can be drawn. Wait for that without taking any input.
  QTimer wake;
  wake.start(10);
  const QDeadlineTimer deadline(kExposeWaitMs);
  while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  repaint();
}

}  // namespace zal
