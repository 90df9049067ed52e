// Arbitrary text in the dialogs' number fields. The rules: no crash; only the first 31
// characters count; an integer taken shows as a text that reads back as the same value; a
// number taken is finite and reads back from its 15 shown digits as nearly the same.
#include <QString>
#include <cmath>

#include "fuzz_check.h"
#include "framework/ddx_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zal::ddx;
  // Half the inputs as UTF-8 text, the other half as raw UTF-16 code units (any QString).
  QString text;
  if (size > 0 && (data[0] & 1)) {
    text =
        QString(reinterpret_cast<const QChar*>(data + 1), static_cast<qsizetype>((size - 1) / 2));
  } else {
    text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  }
  const std::string whole = text.toStdString();
  const std::string counted = text.left(kMaxFieldChars).toStdString();

  const auto i = ParseInt(whole);
  FUZZ_CHECK(i == ParseInt(counted));
  if (i) FUZZ_CHECK(ParseInt(FormatInt(*i)) == i);

  const auto dw = ParseDWord(whole);
  FUZZ_CHECK(dw == ParseDWord(counted));
  if (dw) FUZZ_CHECK(ParseDWord(FormatDWord(*dw)) == dw);

  const auto d = ParseDouble(whole);
  FUZZ_CHECK(d.has_value() == ParseDouble(counted).has_value());
  if (d) {
    FUZZ_CHECK(std::isfinite(*d));
    const auto back = ParseDouble(FormatDouble(*d));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(std::fabs(*back - *d) <= 1e-14 * std::fabs(*d));
  }
  return 0;
}
