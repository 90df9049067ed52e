#include "framework/win32/accessible_annotations.h"

#include "framework/win32/windows_h.h"
// The property service's GUIDs are defined here, once.
#include <initguid.h>
#include <oleacc.h>

#include "platform/system/text_win32.h"

namespace zal {
namespace {

AnnotationRecorder& Recorder() {
  static AnnotationRecorder recorder;
  return recorder;
}

// The service of the user-interface thread, made on first use; null where the system has
// none. COM is started for the thread if nothing has yet.
IAccPropServices* Service() {
  static IAccPropServices* service = [] {
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;  // S_FALSE or RPC_E_CHANGED_MODE: already started, either way usable
    IAccPropServices* s = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&s))))
      s = nullptr;
    return s;
  }();
  return service;
}

}  // namespace

bool AnnotateControl(void* hwnd, AccessibleText what, const std::string& text) {
  if (!hwnd) return false;
  if (Recorder()) {
    Recorder()(hwnd, what, text);
    return true;
  }
  IAccPropServices* service = Service();
  if (!service) return false;
  const std::wstring wide = WidenUtf8(text);
  const MSAAPROPID property =
      what == AccessibleText::Name ? PROPID_ACC_NAME : PROPID_ACC_DESCRIPTION;
  return SUCCEEDED(service->SetHwndPropStr(static_cast<::HWND>(hwnd),
                                           static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                           wide.c_str()));
}

void RecordAnnotations(AnnotationRecorder recorder) { Recorder() = std::move(recorder); }

}  // namespace zal
