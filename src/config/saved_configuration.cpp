/*
 * Builds a saved configuration's text: comment lines naming the maker, the save time and the
 * firmware revision, followed by the [ZAL] text that FormatConfigText makes.
 */
#include "config/saved_configuration.h"

#include "config/config_text.h"

namespace zal {

std::string FormatSavedConfiguration(const ParameterValues& values,
                                     const SavedConfigurationNotes& notes) {
  std::string text = "; ZAL configuration saved by " + notes.maker + "\n";
  text += "; Saved: " + notes.saved + "\n";
  // The same optional also goes to FormatConfigText.
  text += "; Firmware: " +
          (notes.firmware ? std::to_string(*notes.firmware) : std::string("not read")) + "\n";
  return text + FormatConfigText(values, notes.firmware);
}

}  // namespace zal
