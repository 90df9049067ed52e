// What a screen reader says of a dialog's number fields besides their names (the labels
// whose buddies they are give those): the unit shown beside each field, in words, and the
// range of entries that it accepts.
#pragma once

#include <QString>

class QWidget;

namespace zal {

/// A unit text as the dialogs show it ("[s]", "[ms]", "[min]", "[V]") in words
/// ("seconds", "milliseconds", "minutes", "volts"); empty for any other text.
QString UnitInWords(const QString& unitText);

/// Gives field `nIDC` of `pDlg` the accessible description "<unit in words>, <min> to
/// <max>", e.g. "seconds, 10 to 6000". The unit comes from the field's unit label
/// (IDC_STATIC_<id>_UNIT); without one the description is the range alone.
void DescribeField(QWidget* pDlg, int nIDC, double minVal, double maxVal);

}  // namespace zal
