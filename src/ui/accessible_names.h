// What a screen reader says of a dialog's controls: each control that a label stands for
// is named by that label (its buddy), and each number field is described by the unit
// shown beside it, in words, and the range of entries that it accepts.
#pragma once

#include <QString>

class QWidget;

namespace zal {

/// A label's text as it is read out: without the ampersand that marks its mnemonic ("&&"
/// stands for one ampersand).
QString StripMnemonic(const QString& text);

/// Names every control of `pDlg` that has a label as buddy and no accessible name of its
/// own after that label's text, as shown. Text fields take a buddy's text by themselves;
/// lists and other controls that have a value would be named by their value instead.
void NameControlsByLabels(QWidget* pDlg);

/// A unit text as the dialogs show it ("[s]", "[ms]", "[min]", "[V]") in words
/// ("seconds", "milliseconds", "minutes", "volts"); empty for any other text.
QString UnitInWords(const QString& unitText);

/// Gives field `nIDC` of `pDlg` the accessible description "<unit in words>, <min> to
/// <max>", e.g. "seconds, 10 to 6000". The unit comes from the field's unit label
/// (IDC_STATIC_<id>_UNIT); without one the description is the range alone.
void DescribeField(QWidget* pDlg, int nIDC, double minVal, double maxVal);

}  // namespace zal
