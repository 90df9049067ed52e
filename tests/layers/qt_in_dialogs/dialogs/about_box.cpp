// A dialog that names Qt.
#include <QDialog>
