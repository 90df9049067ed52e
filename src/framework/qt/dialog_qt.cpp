// CDialog on Qt Widgets: its window is a CDialogWindow, built from the template when
// DoModal or Create first needs it.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include "framework/help.h"
#include "framework/translation.h"
#include "framework/qt/button_mnemonics.h"
#include "framework/qt/dialog_window.h"
#include "framework/qt/popup_owner.h"
#include "framework/qt/qt_handles.h"
#include "framework/window_registry.h"

namespace zal {
namespace {

// A caption, a system menu with its close box and a frame that does not resize; no
// minimize or maximize box.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

QMargins FrameMarginsOf(const QWidget* w) {
  const QRect inner = w->geometry(), outer = w->frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// How long UpdateWindow waits for the window system to put a new window on screen.
constexpr int kExposeWaitMs = 2000;

}  // namespace

QWidget* QtWidget(const CWnd* pWnd) { return pWnd ? static_cast<QWidget*>(pWnd->m_hWnd) : nullptr; }

QDialog* QtDialog(const CDialog& dlg) { return dlg.Window(); }

CDialog* DialogOf(const QWidget* w) {
  const auto* window = dynamic_cast<const CDialogWindow*>(w);
  return window ? &window->Dialog() : nullptr;
}

CDialogWindow::CDialogWindow(CDialog& dialog) : QDialog(nullptr, kDialogFlags), m_dialog(dialog) {}

CDialogWindow::~CDialogWindow() {
  // Deleted by its owner, the dialog must not delete it again.
  (void)m_dialog.m_pWindow.release();
  m_dialog.m_hWnd = nullptr;
}

void CDialogWindow::accept() { Command(IDOK); }
void CDialogWindow::reject() { Command(IDCANCEL); }

QMargins CDialogWindow::FrameMargins() const { return FrameMarginsOf(this); }

bool CDialogWindow::event(QEvent* event) {
  // A window manager frames a new window as it maps it, and tells the frame's size only then
  // (X11's _NET_FRAME_EXTENTS), moving the window inside it: the first move, resize or
  // activation after that shows whether the frame that it was centred with was right.
  const QEvent::Type type = event->type();
  if (m_frameGuess && isVisible() &&
      (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)) {
    if (FrameMargins() != *m_frameGuess)
      m_dialog.CenterWindow();
    else if (type == QEvent::WindowActivate)
      m_frameGuess.reset();
  }
  return QDialog::event(event);
}

void CDialogWindow::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
    m_dialog.OnHelp();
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
    Command(IDOK);
    return;
  }
  QDialog::keyPressEvent(event);  // Esc
}

QMenu* CDialogWindow::SystemMenu() {
  if (!m_pSystemMenu) {
    m_pSystemMenu = new QMenu(this);
    m_pSystemMenu->setObjectName(QStringLiteral("SystemMenu"));
    m_pSystemMenu->addAction(QString::fromStdString(Tr("&Close") + "\tAlt+F4"))->setData(SC_CLOSE);
  }
  return m_pSystemMenu;
}

void CDialogWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_pSystemMenu) {
    event->ignore();
    return;
  }
  ShowSystemMenu(event->globalPos());
}

void CDialogWindow::ShowSystemMenu(const QPoint& globalPos) {
  if (QAction* chosen = m_pSystemMenu->exec(globalPos))
    m_dialog.OnSysCommand(chosen->data().toUInt(), 0);
}

CDialog::CDialog(const DialogTemplate& tmpl, CWnd* pParentWnd)
    : m_template(tmpl), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  if (AfxGetMainWnd() == this) AfxSetMainWnd(nullptr);
  m_pWindow.reset();  // before the controls' wrappers, which its widgets still point at
}

bool CDialog::CreateWindowOnce(CWnd* pOwner) {
  if (!m_pWindow) {
    m_pWindow = std::make_unique<CDialogWindow>(*this);
    m_hWnd = m_pWindow.get();
    BuildTemplate(*m_pWindow, m_template);
    InstallButtonMnemonics(m_pWindow.get());
  }
  CDialogWindow* window = m_pWindow.get();
  QWidget* owner = pOwner == this ? nullptr : QtWidget(pOwner);
  if (owner) owner = owner->window();
  if (window->parentWidget() != owner) window->setParent(owner, kDialogFlags);

  if (OnInitDialog()) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
      if (IsOwnedBy(w, window) && w->window() == window && (w->focusPolicy() & Qt::TabFocus) &&
          w->isEnabled() && !w->isHidden()) {
        CWnd control;
        control.m_hWnd = w;
        GotoDlgCtrl(&control);
        break;
      }
    }
  }
  return true;
}

void CDialog::OnDeviceChange(int watchDescriptor, std::function<void()> handler) {
  m_deviceChange = std::move(handler);
  if (watchDescriptor < 0 || !m_pWindow) return;
  // A child of the window, so that it goes with the window.
  auto* notifier = new QSocketNotifier(watchDescriptor, QSocketNotifier::Read, m_pWindow.get());
  QObject::connect(notifier, &QSocketNotifier::activated, m_pWindow.get(),
                   [this] { OnNotifyDeviceChange(); });
}

int CDialog::DoModal() {
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  if (!CreateWindowOnce(owner)) return -1;
  CDialogWindow* window = m_pWindow.get();
  // As the dialog framework does with a dialog that did not place itself while it was being
  // initialised: the main window in the work area, any other over its owner.
  if (!window->testAttribute(Qt::WA_Moved)) CenterWindow();
  // Modal to the owner and its owners only: the help window stays usable.
  window->setWindowModality(Qt::WindowModal);
  const int result = window->exec();
  // The owner takes the activation back, as it does when an owned window goes away.
  if (QWidget* pOwner = window->parentWidget(); pOwner && pOwner->isVisible())
    pOwner->activateWindow();
  if (AfxGetMainWnd() == this) {
    // The main window has ended: the help window closes with it.
    AfxSetMainWnd(nullptr);
    QuitHelp();
  }
  return result;
}

bool CDialog::Create(int nIDTemplate, CWnd* pParentWnd) {
  (void)nIDTemplate;  // the template is the class's own
  return CreateWindowOnce(pParentWnd ? pParentWnd : AfxGetMainWnd());
}

void CDialog::EndDialog(int nResult) {
  if (m_pWindow) m_pWindow->done(nResult);
}

void CDialog::OnSysCommand(unsigned nID, long) {
  if ((nID & 0xFFF0) == SC_CLOSE && m_pWindow) m_pWindow->close();
}

CMenu* CDialog::GetSystemMenu(bool bRevert) {
  (void)bRevert;
  if (!m_pWindow) return nullptr;
  if (!m_pSystemMenu) m_pSystemMenu = std::make_unique<CMenu>(m_pWindow->SystemMenu());
  return m_pSystemMenu.get();
}

void CDialog::SetIcon(const CIcon& icon, bool bBigIcon) {
  (void)bBigIcon;  // one icon of several sizes serves both
  if (m_pWindow && !icon.IsNull())
    m_pWindow->setWindowIcon(*static_cast<const QIcon*>(icon.Handle()));
}

void CDialog::GotoDlgCtrl(CWnd* pCtrl) {
  QWidget* ctrl = QtWidget(pCtrl);
  if (!ctrl || !m_pWindow) return;
  // As the window system does when a control of an inactive window takes the focus.
  if (m_pWindow->isVisible() && !m_pWindow->isActiveWindow()) m_pWindow->activateWindow();
  ctrl->setFocus(Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(ctrl)) edit->selectAll();
}

void CDialog::CenterWindow() {
  CDialogWindow* self = m_pWindow.get();
  if (!self) return;
  QWidget* owner = self->parentWidget() ? self->parentWidget()->window() : nullptr;
  self->adjustSize();
  QScreen* screen = owner ? owner->screen() : self->screen();
  const QRect work = screen ? screen->availableGeometry() : QRect();
  const bool ownerShown = owner && owner->isVisible() && !owner->isMinimized();
  // A window that has not been shown yet has no frame; it will get one like its owner's.
  const bool framed = self->testAttribute(Qt::WA_WState_Created) && self->isVisible();
  const QMargins frameMargins = framed  ? self->FrameMargins()
                                : owner ? FrameMarginsOf(owner)
                                        : QMargins();
  QRect frame(QPoint(0, 0), self->size().grownBy(frameMargins));
  frame.moveCenter(ownerShown ? owner->frameGeometry().center() : work.center());
  if (work.isValid()) {
    if (frame.right() > work.right()) frame.moveRight(work.right());
    if (frame.bottom() > work.bottom()) frame.moveBottom(work.bottom());
    if (frame.left() < work.left()) frame.moveLeft(work.left());
    if (frame.top() < work.top()) frame.moveTop(work.top());
  }
  // For a window, the position moved to is its frame's.
  self->move(frame.topLeft());
  self->CentredOnGuessedFrame(framed ? std::nullopt : std::optional<QMargins>(frameMargins));
}

void CDialog::ShowWindow(int nCmdShow) {
  QDialog* self = m_pWindow.get();
  if (!self) return;
  if (nCmdShow == SW_HIDE) {
    self->hide();
    // The owner takes the activation back, as it does when an owned window goes away.
    if (QWidget* owner = self->parentWidget(); owner && owner->isVisible()) owner->activateWindow();
    return;
  }
  self->show();
  self->raise();
  self->activateWindow();
}

void CDialog::UpdateWindow() {
  QDialog* self = m_pWindow.get();
  if (!self || !self->isVisible()) return;
  // A new window reaches the screen only when the window system has mapped it; until
  // then nothing can be drawn. Wait for that without taking any input.
  QTimer wake;
  wake.start(10);
  const QDeadlineTimer deadline(kExposeWaitMs);
  while (self->windowHandle() && !self->windowHandle()->isExposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  self->repaint();
}

}  // namespace zal
