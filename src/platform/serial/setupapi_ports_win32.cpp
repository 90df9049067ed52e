/*
 * Lists COM ports from two SetupAPI enumerations of present devices: the Ports setup class first,
 * then the COM port device interface. Both passes share one set of instance ids, so a device found
 * by both is listed once, with what the first pass read. Only devices whose PortName yields a
 * non-negative index are kept.
 */
#include "platform/serial/setupapi_ports_win32.h"

#include <windows.h>
#include <setupapi.h>

#include <set>

#include "platform/serial/port_names.h"
#include "platform/system/text_win32.h"

namespace zal {
namespace {

constexpr DWORD kMaxDeviceIdLength = 200;  // cfgmgr32's MAX_DEVICE_ID_LEN

// The Ports class ({4D36E978-...}) and the COM port interface ({86E0D1E0-...}), spelled
// out so that no header has to instantiate them.
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr GUID kComPortInterface = {
    0x86e0d1e0, 0x8089, 0x11d0, {0x9c, 0xe4, 0x08, 0x00, 0x3e, 0x30, 0x1f, 0x73}};

// A text property; a list of texts (REG_MULTI_SZ) gives its first.
std::string Property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  // The buffer is zeroed and SetupAPI is given two characters less than its size, so the text
  // always stays terminated and a multi-string yields only its first entry.
  wchar_t buffer[1024] = {};
  DWORD type = 0;
  if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type,
                                           reinterpret_cast<BYTE*>(buffer),
                                           sizeof buffer - 2 * sizeof(wchar_t), nullptr))
    return {};
  // A property that is not text counts as absent, like one that cannot be read.
  if (type != REG_SZ && type != REG_MULTI_SZ && type != REG_EXPAND_SZ) return {};
  return NarrowToUtf8(buffer);
}

std::string PortNameOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
  HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[256] = {};
  DWORD size = sizeof name - sizeof(wchar_t);
  DWORD type = 0;
  const LONG r =
      ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
  ::RegCloseKey(key);
  return r == ERROR_SUCCESS && type == REG_SZ ? NarrowToUtf8(name) : std::string();
}

void Collect(const GUID& guid, DWORD flags, std::set<std::string>& seen,
             std::vector<SetupApiPort>& out) {
  HDEVINFO set = ::SetupDiGetClassDevsW(&guid, nullptr, nullptr, flags | DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &device); ++i) {
    wchar_t id[kMaxDeviceIdLength + 1] = {};
    // A device whose instance id cannot be read is skipped.
    if (!::SetupDiGetDeviceInstanceIdW(set, &device, id, kMaxDeviceIdLength, nullptr)) continue;
    SetupApiPort p;
    p.instanceId = NarrowToUtf8(id);
    p.portName = PortNameOf(set, device);
    const auto index = PortIndexFromName(p.portName);
    // A device without a usable COM name, such as a printer port, is dropped before its id is
    // recorded. A device taken by an earlier pass is dropped too.
    if (!index || *index < 0 || !seen.insert(p.instanceId).second) continue;
    // The stored name is rebuilt from the index, so it is spelled the way PortName spells it, not
    // the way the registry does.
    p.portName = PortName(*index);
    p.friendlyName = Property(set, device, SPDRP_FRIENDLYNAME);
    p.manufacturer = Property(set, device, SPDRP_MFG);
    p.description = Property(set, device, SPDRP_DEVICEDESC);
    p.hardwareId = Property(set, device, SPDRP_HARDWAREID);
    p.service = Property(set, device, SPDRP_SERVICE);
    out.push_back(std::move(p));
  }
  ::SetupDiDestroyDeviceInfoList(set);
}

}  // namespace

std::vector<SetupApiPort> ListSetupApiPorts() {
  std::vector<SetupApiPort> out;
  std::set<std::string> seen;
  Collect(kPortsClass, 0, seen, out);
  Collect(kComPortInterface, DIGCF_DEVICEINTERFACE, seen, out);
  return out;
}

}  // namespace zal
