#include "config/saved_configuration.h"

#include "config/config_text.h"

namespace zal {

std::string FormatSavedConfiguration(const ParameterValues& values, const SavedConfigurationNotes& notes) {
  std::string text = "; ZAL configuration saved by " + notes.maker + "\n";
  text += "; Saved: " + notes.saved + "\n";
  text += "; Firmware: " + (notes.firmware ? std::to_string(*notes.firmware) : std::string("not read")) + "\n";
  return text + FormatConfigText(values, notes.firmware);
}

std::string WithLineEnds(std::string_view text, LineEnds ends) {
  if (ends == LineEnds::Lf) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace zal
