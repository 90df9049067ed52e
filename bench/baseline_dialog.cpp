// The baseline of the start-up figure: a minimal Qt Widgets dialog (a line of text and an
// OK button), run modal the way ZalConfig runs its main dialog, built with the same
// compiler, flags and Qt, and linked with the same first-paint hook.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Baseline"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("A minimal Qt Widgets dialog."), &dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
