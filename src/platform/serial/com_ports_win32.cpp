/*
 * Lists the system's COM ports from two sources merged into one map keyed by port number: first
 * the registry's SERIALCOMM entries, then any COMn among the DOS device names not found there.
 * ListComPorts runs them in that order and returns the map as a vector sorted by number.
 */
#include "platform/serial/com_ports_win32.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "platform/serial/port_names.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

// The ports under SERIALCOMM: each value's data is the port's name, its name the device.
void FromRegistry(std::map<int, ComPortInfo>& ports) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return;
  for (DWORD i = 0;; ++i) {
    wchar_t valueName[256];
    DWORD nameLength = 256;
    wchar_t data[256] = {};
    // One wchar_t is held back, so the zeroed array keeps a terminator even when the stored string
    // lacks one.
    DWORD dataSize = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    const LONG r = ::RegEnumValueW(key, i, valueName, &nameLength, nullptr, &type,
                                   reinterpret_cast<BYTE*>(data), &dataSize);
    if (r == ERROR_NO_MORE_ITEMS) break;
    // Any other failure, such as a name or data too long for the buffers, skips just that value.
    if (r != ERROR_SUCCESS || type != REG_SZ) continue;
    const std::string name = NarrowToUtf8(data);
    if (const auto index = PortIndexFromName(name); index && *index >= 0)
      ports[*index] = {PortName(*index), NarrowToUtf8(std::wstring_view(valueName, nameLength)),
                       true};
  }
  ::RegCloseKey(key);
}

// Every COMn among the DOS device names (which also holds ports no driver entered, such
// as the links of Wine's dosdevices folder).
void FromDosDevices(std::map<int, ComPortInfo>& ports) {
  std::wstring names(65536, L'\0');
  DWORD n = 0;
  for (;;) {
    n = ::QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
    // Doubles from 65536 characters until the call succeeds, fails otherwise, or the buffer passes
    // 4194304.
    if (n != 0 || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER || names.size() > (1u << 22)) break;
    names.resize(names.size() * 2);
  }
  for (const wchar_t* p = names.data(); p < names.data() + n && *p; p += std::wcslen(p) + 1) {
    const std::string name = NarrowToUtf8(p);
    const auto index = PortIndexFromName(name);
    // Ports already taken from the registry keep their entry and its flag.
    if (!index || *index < 0 || ports.count(*index)) continue;
    wchar_t target[1024] = {};
    const DWORD t = ::QueryDosDeviceW(p, target, 1024);
    ports[*index] = {PortName(*index), t ? NarrowToUtf8(target) : std::string(), false};
  }
}

}  // namespace

std::vector<ComPortInfo> ListComPorts() {
  std::map<int, ComPortInfo> ports;
  FromRegistry(ports);
  FromDosDevices(ports);
  std::vector<ComPortInfo> out;
  // The map's order puts COM3 before COM10.
  for (auto& [index, info] : ports) out.push_back(std::move(info));
  return out;
}

}  // namespace zal
