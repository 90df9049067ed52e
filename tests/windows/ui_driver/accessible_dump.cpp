// A small Active Accessibility client: what a screen reader is told of each control of a
// window, one control a line: its id, then the name and the description that the
// control's accessible object gives (AccessibleObjectFromWindow, get_accName,
// get_accDescription), tab-separated; "-" where it gives none.
//   accessible_dump [--timeout MS] WINDOW
// WINDOW is a handle as ui_driver's `find` prints it, or a caption to wait for.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/command_line.h"
#include "platform/system/text_win32.h"
#include "windows_found.h"

namespace {

std::string Text(HRESULT result, BSTR text) {
  std::string out = result == S_OK && text ? zal::NarrowToUtf8(text) : std::string("-");
  if (text) SysFreeString(text);
  return out;
}

BOOL CALLBACK DumpControl(HWND control, LPARAM) {
  IAccessible* object = nullptr;
  std::string line = std::to_string(GetDlgCtrlID(control));
  // __uuidof: the import library's IID_IAccessible would be the address of a thunk.
  const HRESULT found =
      AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  if (found != S_OK || !object) {
    char code[16];
    std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(found));
    line += std::string("\t(no accessible object: error ") + code + ")\t-";
  } else {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr, description = nullptr;
    const HRESULT named = object->get_accName(self, &name);
    const HRESULT described = object->get_accDescription(self, &description);
    line += "\t" + Text(named, name) + "\t" + Text(described, description);
    object->Release();
  }
  line += "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  auto a = zal::CommandLineArguments(argc, argv);
  if (a.size() >= 2 && a[0] == "--timeout") {
    ui_driver::g_timeoutMs = static_cast<DWORD>(std::strtoul(a[1].c_str(), nullptr, 10));
    a.erase(a.begin(), a.begin() + 2);
  }
  if (a.size() != 1) {
    std::fputs("usage: accessible_dump [--timeout MS] WINDOW\n", stderr);
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  try {
    EnumChildWindows(ui_driver::WindowFromArgument(a[0]), DumpControl, 0);
  } catch (const ui_driver::DriverError& e) {
    std::fprintf(stderr, "accessible_dump: %s\n", e.what.c_str());
    return 1;
  }
  CoUninitialize();
  return 0;
}
