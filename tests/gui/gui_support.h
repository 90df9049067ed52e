// What the dialog tests share: message boxes answered and recorded instead of shown, a
// profile of the test's own whose [Ports] point at simulated devices, the main dialog on
// such a device, nested modal loops driven from timers, and screenshots as test artefacts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/config_app.h"
#include "dialogs/config_dialog.h"
#include "framework/qt/qt_handles.h"
#include "support/sim_process.h"

class QWidget;
class QDialog;
class QLineEdit;
class QPushButton;

namespace zal::test {

/// One message box as it would have been shown.
struct ShownBox {
  QString text;
  QString caption;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QString owner;  ///< objectName of the window that owns it
};

/// Answers every message box with OK while it lives, and records them. `whileShown` runs
/// for each box at the moment it would be on screen. Outside a recorder, a box is never
/// shown either: it is answered and listed in UnexpectedBoxes().
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(std::function<void(const ShownBox&)> whileShown = {});
  ~MessageBoxRecorder();
  const std::vector<ShownBox>& boxes() const { return m_boxes; }
  QStringList texts() const;

 private:
  std::vector<ShownBox> m_boxes;
  std::function<void(const ShownBox&)> m_whileShown;
};

QStringList& UnexpectedBoxes();
/// The boxes a recorder saw whose owner was not the window the program's rule names (the
/// progress window during a transfer, else the innermost modal dialog, else the main window).
QStringList& WronglyOwnedBoxes();

/// A scratch XDG_CONFIG_HOME and XDG_STATE_HOME (where backups go), and the application object set
/// to run as `exeName` in the build's bin folder (where the manual lies), with the port index
/// `port` and short time-outs for exchanges that get no answer.
class AppFixture {
 public:
  explicit AppFixture(const QString& exePath = DefaultExePath(), int port = 2);
  ~AppFixture();

  static QString DefaultExePath();
  QString profilePath() const;
  /// Writes [Ports] entries: name -> device.
  void writePorts(const std::map<QString, QString>& ports) const;
  void writeProfile(const QString& text) const;
  QString profileText() const;
  /// The scratch XDG_STATE_HOME.
  QString stateHome() const;

 private:
  QTemporaryDir m_xdg;
  QByteArray m_oldXdg;
  QByteArray m_oldState;
};

/// zalsim with `args`, started; its device is the [Ports] entry `portName` of the profile.
class SimDevice {
 public:
  SimDevice(const AppFixture& app, const QString& portName, std::vector<std::string> args = {},
            const std::map<std::string, std::string>& state = {});
  SimProcess& sim() { return *m_sim; }
  QString device() const { return m_device; }
  /// The frames received so far.
  QStringList frames() const;
  /// Waits (bounded) until at least `count` frames arrived, and returns them.
  QStringList waitForFrames(int count) const;

 private:
  std::unique_ptr<SimProcess> m_sim;
  QString m_device;
};

/// The main dialog's eleven fields from top to bottom: their ids, their symbolic names
/// without "IDC_" (a label is "IDC_STATIC_<name>", a unit "IDC_STATIC_<name>_UNIT"), and
/// what they show at start.
extern const QList<int> kRowIds;
extern const QStringList kRowNames;
extern const QStringList kDefaultTexts;

/// The main dialog, created and shown, with the device of `simArgs` (and its state file
/// `state`) on COM3; the port index is 2.
class MainDialog {
 public:
  explicit MainDialog(std::vector<std::string> simArgs = {},
                      const std::map<std::string, std::string>& state = {});
  ~MainDialog();

  QLineEdit* field(int id);
  QPushButton* button(const QString& name);
  /// The texts of the eleven fields, top to bottom.
  QStringList fieldTexts();

  /// Presses a button by its mnemonic and waits (bounded) until its handler has returned.
  bool pressMnemonic(Qt::Key key, const QString& buttonName);
  bool write() { return pressMnemonic(Qt::Key_W, "IDC_WRITE"); }
  bool read() { return pressMnemonic(Qt::Key_R, "IDC_READ"); }
  /// The main dialog's window.
  QDialog* window() const { return QtDialog(dlg); }

  AppFixture app;
  SimDevice sim;
  CConfigDialog dlg{theApp.m_services};
};

/// True once no progress window exists any more, shown or not.
bool NoTransferWindowLeft();
/// What a dialog test checks after each case: no message box came outside a recorder, each
/// recorded box had the owner the rule names (both lists are cleared), and no progress
/// window is left over.
void CheckNothingLeftOver();

/// Runs `action` once, from the event loop, as soon as `ready` holds: for driving a modal
/// dialog or menu whose loop is running below the test. Gives up after `timeoutMs`.
void WhenReady(std::function<bool()> ready, std::function<void()> action, int timeoutMs = 30000);
/// The visible modal dialog of class T (the innermost), or null.
template <typename T>
T* ActiveModal();
/// The window of dialog `dlg`.
inline QDialog* W(const CDialog* dlg) { return dlg ? QtDialog(*dlg) : nullptr; }

/// Saves what `widget` shows as <name>.png among the test artefacts; returns the path.
QString SaveScreenshot(QWidget* widget, const QString& name);

/// Replaces the text of `edit` as a user does: select all, type `text`.
void TypeInto(QLineEdit* edit, const QString& text);

/// The frames of a read of all parameters, and those that begin and end a session, as
/// zalsim logs them.
QStringList ReadTransferFrames();
QString BeginFrame();
QString FirmwareQueryFrame();
QString EndFrame();

}  // namespace zal::test

#include <QApplication>

template <typename T>
T* zal::test::ActiveModal() {
  return dynamic_cast<T*>(zal::DialogOf(QApplication::activeModalWidget()));
}
