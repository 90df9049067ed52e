// ZalConfig: configures a ZAL power-supply controller over a serial line.
#include "app/config_app.h"
#include "platform/system/standard_streams.h"

int main(int argc, char* argv[]) {
  const int status = zal::AfxWinMain(zal::theApp, argc, argv);
  // What the program or its window system printed (a usage, an error) is checked on the
  // way out, as every program of ours does.
  return zal::FinishStandardStreams("ZalConfig", status);
}
