// A dialog template as data: the dialog's caption, size and styles, and its controls in
// template order with their ids, classes, texts, positions, sizes and styles, all in dialog
// units. Each window-system backend builds its dialog from this one description.
#pragma once

#include <string>
#include <vector>

namespace zal {

/// The classes of control that the templates use.
enum class ControlClass {
  PushButton,   ///< a push button; with kDefault, the dialog's default button
  Edit,         ///< a single-line text field
  Static,       ///< a text label
  Icon,         ///< a static picture of an icon resource
  ComboBox,     ///< a drop-down list (no edit field)
  ProgressBar,  ///< a progress bar ("msctls_progress32")
};

/// Control styles, or-ed together.
namespace ctl {
inline constexpr unsigned kTabStop = 1u << 0;
inline constexpr unsigned kDisabled = 1u << 1;
inline constexpr unsigned kDefault = 1u << 2;     ///< push button: the default button
inline constexpr unsigned kRightAlign = 1u << 3;  ///< edit: text right-aligned
inline constexpr unsigned kReadOnly = 1u << 4;    ///< edit: shown, not edited
inline constexpr unsigned kBorder = 1u << 5;
inline constexpr unsigned kAutoHScroll = 1u << 6;  ///< edit: scrolls with the text
inline constexpr unsigned kGroup = 1u << 7;        ///< begins a group
inline constexpr unsigned kSorted = 1u << 8;       ///< combo box: items sorted
inline constexpr unsigned kVScroll = 1u << 9;
inline constexpr unsigned kSmooth = 1u << 10;    ///< progress bar: smooth, not segmented
inline constexpr unsigned kNoPrefix = 1u << 11;  ///< static: ampersands shown as they are
}  // namespace ctl

/// Dialog styles, or-ed together. Every template is a pop-up with a caption, a system menu
/// and a modal frame.
namespace dlg {
inline constexpr unsigned kVisible = 1u << 0;    ///< shown as soon as it is created
inline constexpr unsigned kAppWindow = 1u << 1;  ///< a button of its own in the taskbar
}  // namespace dlg

/// One control of a template, in template order (which is the tab order).
struct ControlTemplate {
  int id;            ///< -1 for a control that is never addressed (a label)
  std::string name;  ///< the control's symbolic name, one per control
  ControlClass kind;
  std::string text;    ///< the caption; for an icon, nothing
  int x, y, cx, cy;    ///< in dialog units
  unsigned style = 0;  ///< ctl:: flags
  int labelFor = 0;    ///< a label: the id of the control it names (for screen readers)
  int iconId = 0;      ///< an icon: the icon resource it shows
  std::vector<std::string> items = {};     ///< a combo box: its initial strings
  std::string accessibleName = {};         ///< where no label names the control
  std::string accessibleDescription = {};  ///< what a screen reader adds to the name
};

/// A dialog template: caption, font, size in dialog units, styles and controls.
struct DialogTemplate {
  int id;            ///< the template's number, which also makes its help topic
  std::string name;  ///< the dialog's symbolic name
  std::string caption;
  int cx, cy;  ///< in dialog units
  unsigned style = 0;
  std::string fontName = "MS Sans Serif";
  int pointSize = 8;
  std::vector<ControlTemplate> controls;

  /// The control with id `nID`; null when the template has none.
  const ControlTemplate* Find(int nID) const {
    for (const ControlTemplate& c : controls)
      if (c.id == nID && nID != -1) return &c;
    return nullptr;
  }
};

/// An icon resource: its number and, for window systems that take pictures from files or
/// embedded resources rather than from the executable's resource section, its images.
struct IconResource {
  int id;
  std::vector<std::string> images;
};

}  // namespace zal
