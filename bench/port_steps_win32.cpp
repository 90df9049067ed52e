// Where the time of a Windows exchange goes around its bytes, on the system's serial port
// (under Wine, the prefix's COM3 behind zalsim): what every exchange did before its port was
// held for the session (open, line settings and time-outs, close), what a held port's
// exchange still does (the settings again, discarding stale input), and a progress step as
// the Win32 backend shows it (the bar's range and position set, the bar painted at once).
//   port_steps_win32 [PORT] [RUNS]
// One line, medians in microseconds:
//   open_us O settings_us S discard_us D close_us C progress_step_us P
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/backend.h"
#include "platform/serial/port_names.h"
#include "platform/serial/serial_port_win32.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Samples {
  std::vector<double> us;
  void Time(const std::function<void()>& step) {
    const Clock::time_point t0 = Clock::now();
    step();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  double Median() {
    std::sort(us.begin(), us.end());
    return us.empty() ? 0.0 : us[us.size() / 2];
  }
};

// A progress bar in a window of its own, shown, stepped as a transfer steps it.
double ProgressStepUs(int runs) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  HWND frame = CreateWindowExW(0, L"STATIC", L"ZAL Data Transfer", WS_OVERLAPPED | WS_VISIBLE, 100,
                               100, 300, 80, nullptr, nullptr, nullptr, nullptr);
  HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 260, 16, frame,
                             nullptr, nullptr, nullptr);
  UpdateWindow(frame);
  Samples step;
  for (int i = 0; i < runs; ++i) step.Time([&] { zal::ShowProgressBar(bar, 0, 12, i % 13); });
  DestroyWindow(frame);
  return step.Median();
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string name = argc > 1 ? argv[1] : "COM3";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
  zal::Win32SerialPort port(
      [](const std::string& n) { return std::optional(zal::Win32DevicePath(n)); });
  Samples open, settings, discard, close;
  for (int i = 0; i < runs; ++i) {
    bool opened = false;
    open.Time([&] { opened = port.Open(name); });
    if (!opened) {
      std::fprintf(stderr, "port_steps_win32: %s did not open\n", name.c_str());
      return 1;
    }
    settings.Time([&] { port.ApplyLineSettings() && port.ApplyTimeouts(zal::PortTimeouts{}); });
    discard.Time([&] { port.DiscardInput(); });
    close.Time([&] { port.Close(false); });
  }
  std::printf("open_us %.1f settings_us %.1f discard_us %.1f close_us %.1f progress_step_us %.1f\n",
              open.Median(), settings.Median(), discard.Median(), close.Median(),
              ProgressStepUs(runs));
  return 0;
}
