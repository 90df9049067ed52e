// The baseline of the start-up figure: a minimal Qt Widgets dialog (a line of text and an
// OK button), run modal the way ZalConfig runs its main dialog, built with the same
// compiler, flags and Qt, and linked with the same first-paint hook.
// Built a second time with ZAL_BASELINE_APP_ICON: the same dialog with ZalConfig's icon
// loaded as ZalConfig loads it, to show that icon's share of ZalConfig's start-up.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#ifdef ZAL_BASELINE_APP_ICON
#include <QIcon>

#include "dialogs/resource.h"
#include "framework/wnd.h"
#endif

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
#ifdef ZAL_BASELINE_APP_ICON
  zal::AfxAddIconResource(zal::MainIcon());
  QApplication::setWindowIcon(
      *static_cast<const QIcon*>(zal::AfxLoadIcon(zal::IDR_MAINFRAME).Handle()));
#endif
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Baseline"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("A minimal Qt Widgets dialog."), &dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
