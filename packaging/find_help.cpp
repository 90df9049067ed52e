// Prints where the program at argv[1] finds its manual, by the program's own lookup; exits
// with 1 when it finds none. For the check of an installed tree.
#include <cstdio>

#include "ui/help.h"
#include "app/win_app.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const QString exe = QString::fromLocal8Bit(argv[1]);
  const QString helpName =
      QString::fromStdString(zal::BaseNameWithoutExtension(argv[1])) + QStringLiteral(".html");
  const auto found = zal::FindHelpFile(exe, helpName);
  if (!found) return 1;
  std::printf("%s\n", found->toLocal8Bit().constData());
  return 0;
}
