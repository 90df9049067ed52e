// Whether each text of a dialog is whole on screen: every label's and push button's text
// measured in the dialog's font at the dialog's DPI, by the calls the system draws it with,
// against the control's client area.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui_driver {

/// One label's or button's text and the room it has, in device pixels.
struct TextRoomSeen {
  int id;
  std::wstring cls;
  std::wstring text;
  SIZE needed, room;
  bool whole;
};

/// The texts of `dialog`'s labels and push buttons, in template order, measured in the
/// font `face` of `points` points made at the dialog's DPI, as the dialog manager makes a
/// template's font (another process's font handle cannot be read). A button's text needs
/// `buttonMarginAt96` pixels at 96 dots per inch either side.
std::vector<TextRoomSeen> TextRooms(HWND dialog, const std::wstring& face, int points,
                                    int buttonMarginAt96);

/// The dialog base units of the font `face` of `points` points at `dialog`'s DPI, made as
/// for TextRooms: four horizontal and eight vertical dialog units, in device pixels.
SIZE DialogBaseUnits(HWND dialog, const std::wstring& face, int points);

/// One line: id, class, needed and room as WIDTHxHEIGHT, "whole" or "CUT", and the text.
std::string Describe(const TextRoomSeen& seen);

}  // namespace ui_driver
