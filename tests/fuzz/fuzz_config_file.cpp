// Arbitrary text as zalctl's configuration file, and as `set` arguments. The rules: no
// crash; a value taken is within its parameter's width; a file that is taken gives the same
// values again after it is written out and read back; an assignment that is taken is
// within its parameter's width.
#include <string>
#include <variant>

#include "config/command_table.h"
#include "config/parameter_values.h"
#include "config/config_text.h"
#include "fuzz_check.h"
#include "values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zal;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const auto parsed = zal::ParseConfigText(text, "fuzz.ini");
  if (parsed.ok()) {
    const ConfigText* file = &parsed.value();
    for (std::size_t i = 0; i < kParameterCount; ++i)
      FUZZ_CHECK(!file->values[i] || *file->values[i] <= Parameters()[i].maxValue());
    const ParameterValues values = file->Over(kDefaultValues);
    const auto again =
        zal::ParseConfigText(zal::FormatConfigText(values, file->firmwareRev), "again.ini");
    FUZZ_CHECK(again.ok());
    const ConfigText* back = &again.value();
    for (std::size_t i = 0; i < kParameterCount; ++i) FUZZ_CHECK(back->values[i] == values[i]);
    FUZZ_CHECK(back->firmwareRev == file->firmwareRev);
  } else {
    FUZZ_CHECK(!parsed.error().words.empty());
  }

  const auto assignment = zalctl::ParseAssignment(text);
  if (assignment.ok())
    FUZZ_CHECK(assignment.value().parameter &&
               assignment.value().value <= assignment.value().parameter->maxValue());
  return 0;
}
