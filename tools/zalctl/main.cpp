// zalctl: the command-line companion of ZalConfig.
#include <string>
#include <vector>

#include "platform/system/command_line.h"
#include "platform/system/standard_streams.h"
#include "platform/system/terminal.h"
#include "zalctl.h"

int main(int argc, char** argv) {
  // A reader that goes away makes zalctl's writes fail with EPIPE, as a full disk does,
  // and zalctl ends with status 1 and a message. Filters die of SIGPIPE (status 141), since
  // they have nothing to finish; zalctl writes progress, trace and messages to standard
  // error in the middle of a session with the device, and a death there would cut a write
  // off without ending the session or saying what was written.
  zal::IgnoreBrokenPipe();
  zal::PrepareTerminal(stdout);  // UTF-8 and line control on a Windows console
  // Every line of standard output gets its line end from Print, once.
  zal::WriteStandardOutputAsIs();
  const int status = zalctl::Main(zal::CommandLineArguments(argc, argv));
  // Every report is flushed by then; closing tells what a file system reports only on
  // close, and whether standard error lost a line.
  return zal::FinishStandardStreams("zalctl", status);
}
