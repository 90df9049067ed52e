/*
 * Maps control and dialog ids to the objectNames that widgets carry and back again, and holds the
 * program's string table.
 */
#include "ui/resource.h"

namespace zal {

QString ControlName(int nID) {
  if (nID == IDOK) return QStringLiteral("IDOK");
  if (nID == IDCANCEL) return QStringLiteral("IDCANCEL");
  return QStringLiteral("IDC_%1").arg(nID);
}

QString DialogName(int nIDTemplate) { return QStringLiteral("IDD_%1").arg(nIDTemplate); }

// The inverse of ControlName: "IDC_1000" gives 1000, while "IDC_STATIC_x" fails toInt after the
// four-character prefix and gives 0, like any other name.
int ControlId(const QString& objectName) {
  if (objectName == QLatin1String("IDOK")) return IDOK;
  if (objectName == QLatin1String("IDCANCEL")) return IDCANCEL;
  if (!objectName.startsWith(QLatin1String("IDC_"))) return 0;
  bool ok = false;
  const int id = objectName.mid(4).toInt(&ok);
  return ok ? id : 0;
}

QString LoadResString(int nID) {
  switch (nID) {
    case IDS_ABOUTBOX:
      return QStringLiteral("&About ZalConfig...");
    case AFX_IDP_FAILED_TO_LAUNCH_HELP:
      return QStringLiteral("Failed to launch help.");
    default:
      return {};
  }
}

}  // namespace zal
