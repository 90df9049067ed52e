/*
 * Sets QT_XCB_NO_MITSHM to 1, unless the environment already holds a value for it.
 */
#include "framework/qt/window_system.h"

#include <QByteArray>
#include <QtGlobal>

namespace zal {

void PrepareWindowSystem() {
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

}  // namespace zal
