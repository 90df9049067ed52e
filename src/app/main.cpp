// ZalConfig: configures a ZAL power-supply controller over a serial line.
#include "app/config_app.h"

int main(int argc, char* argv[]) { return zal::AfxWinMain(zal::theApp, argc, argv); }
