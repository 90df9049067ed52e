// Registers and removes serial adapters as their drivers' installation would, through the
// device installer (SetupAPI), and then tells the windows what the Plug and Play manager
// tells them (WM_DEVICECHANGE), for the tests of the device list under Wine.
//   fake_adapter add INSTANCE_ID PORT_NAME FRIENDLY_NAME MANUFACTURER DESCRIPTION HARDWARE_ID
//   SERVICE fake_adapter remove INSTANCE_ID
// A failure to standard error, status 1. Done, it says so on standard output, as Wine's
// loader can trip over its own tear-down at exit and turn a success into a failed status.
#include <windows.h>
#include <dbt.h>
#include <setupapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

int Fail(const char* what) {
  std::fprintf(stderr, "fake_adapter: %s failed, error %lu\n", what, GetLastError());
  return 1;
}

bool SetText(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property, const std::wstring& text,
             bool list = false) {
  std::wstring data = text + L'\0';
  if (list) data += L'\0';
  return SetupDiSetDeviceRegistryPropertyW(set, &device, property,
                                           reinterpret_cast<const BYTE*>(data.data()),
                                           static_cast<DWORD>(data.size() * sizeof(wchar_t)));
}

int Add(const std::vector<std::wstring>& a) {
  HDEVINFO set = SetupDiCreateDeviceInfoList(&kPortsClass, nullptr);
  if (set == INVALID_HANDLE_VALUE) return Fail("SetupDiCreateDeviceInfoList");
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  if (!SetupDiCreateDeviceInfoW(set, a[0].c_str(), &kPortsClass, a[4].c_str(), nullptr, 0, &device))
    return Fail("SetupDiCreateDeviceInfoW");
  if (!SetupDiRegisterDeviceInfo(set, &device, 0, nullptr, nullptr, nullptr))
    return Fail("SetupDiRegisterDeviceInfo");
  if (!SetText(set, device, SPDRP_FRIENDLYNAME, a[2]) || !SetText(set, device, SPDRP_MFG, a[3]) ||
      !SetText(set, device, SPDRP_DEVICEDESC, a[4]) ||
      !SetText(set, device, SPDRP_HARDWAREID, a[5], true) ||
      !SetText(set, device, SPDRP_SERVICE, a[6]))
    return Fail("SetupDiSetDeviceRegistryPropertyW");
  HKEY key =
      SetupDiCreateDevRegKeyW(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, nullptr, nullptr);
  if (key == INVALID_HANDLE_VALUE) return Fail("SetupDiCreateDevRegKeyW");
  const LONG r =
      RegSetValueExW(key, L"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*>(a[1].c_str()),
                     static_cast<DWORD>((a[1].size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(r));
    return Fail("RegSetValueExW PortName");
  }
  SetupDiDestroyDeviceInfoList(set);
  return 0;
}

int Remove(const std::wstring& id) {
  HDEVINFO set = SetupDiCreateDeviceInfoList(&kPortsClass, nullptr);
  if (set == INVALID_HANDLE_VALUE) return Fail("SetupDiCreateDeviceInfoList");
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  if (!SetupDiOpenDeviceInfoW(set, id.c_str(), nullptr, 0, &device))
    return Fail("SetupDiOpenDeviceInfoW");
  if (!SetupDiRemoveDevice(set, &device)) return Fail("SetupDiRemoveDevice");
  SetupDiDestroyDeviceInfoList(set);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> a(argv + 1, argv + argc);
  int status = 2;
  if (a.size() == 8 && a[0] == L"add")
    status = Add(std::vector<std::wstring>(a.begin() + 1, a.end()));
  else if (a.size() == 2 && a[0] == L"remove")
    status = Remove(a[1]);
  else
    std::fputs(
        "usage: fake_adapter add INSTANCE_ID PORT_NAME FRIENDLY_NAME MANUFACTURER DESCRIPTION "
        "HARDWARE_ID SERVICE | remove INSTANCE_ID\n",
        stderr);
  if (status == 0) {
    // What the Plug and Play manager sends every top-level window when devices change.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, SMTO_ABORTIFHUNG,
                        5000, &result);
    std::puts("fake_adapter: done");
    std::fflush(stdout);
  }
  return status;
}
