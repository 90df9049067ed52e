/*
 * Tests DeviceModel together with the state-file helpers. RenderState writes a model in the
 * configuration format, ParseState and LoadStateFile read text or a file back into a model, and
 * SaveStateFile replaces the file on disk. The tests pin the default text and the masking of
 * values to each parameter's width. They also cover partial and malformed input, symbolic links,
 * FIFOs, the size limit and files that are missing or cannot be written. Every refused parse or
 * load is checked to leave the model as it was.
 */
#include "device/device_model.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "state_file.h"
#include "support/temp_dir.h"

namespace zal::sim {
namespace {

using ::testing::HasSubstr;

// The configuration file of the design document, with the device defaults.
constexpr const char* kDefaultState =
    "[ZAL]\n"
    "FirmwareRev=7\n"
    "ShutdownDelay=120000\n"
    "TurnOnSettle=1000\n"
    "TurnOffSettle=10000\n"
    "ShortPress=1000\n"
    "LongPress=4000\n"
    "LowBattSettle=10000\n"
    "LowBattLevel=70\n"
    "Aux=1\n"
    "BeepTime=10000\n"
    "OnTimeLimit=900000\n"
    "MinOffTime=5000\n"
    "BootTime=240000\n";

// These are parameter indices in the order kDefaultState lists the keys after FirmwareRev:
// ShutdownDelay is 0, TurnOnSettle 1, Aux 7 and BootTime 11.
constexpr std::size_t kTurnOnSettle = 1, kAux = 7, kBootTime = 11;

TEST(DeviceModel, StartsWithTheDefaultsInTheConfigurationFileFormat) {
  EXPECT_EQ(RenderState(DeviceModel{}), kDefaultState);
}

TEST(DeviceModel, KeepsOnlyTheBitsThatFitAParameter) {
  DeviceModel model;
  // setValue keeps only the low bits that fit the parameter. Aux takes 8 bits, so 0x1FF becomes
  // 0xFF. TurnOnSettle takes 16 bits, so 0x12345 becomes 0x2345. BootTime takes 32 bits and keeps
  // all of them.
  model.setValue(kAux, 0x1FF);
  model.setValue(kTurnOnSettle, 0x12345);
  model.setValue(kBootTime, 0xFFFFFFFF);
  EXPECT_EQ(model.value(kAux), 0xFFu);
  EXPECT_EQ(model.value(kTurnOnSettle), 0x2345u);
  EXPECT_EQ(model.value(kBootTime), 0xFFFFFFFFu);
}

TEST(DeviceModel, APartialStateKeepsTheOtherValues) {
  DeviceModel model;
  model.setValue(kTurnOnSettle, 1234);
  // The section and key names match regardless of case, spaces around a key or value are dropped,
  // CRLF line ends are accepted and a line starting with ';' is skipped.
  const StateParse parse = ParseState(
      "; written by hand\r\n"
      "[zal]\n"
      "  bootTime = 300000  \r\n"
      "Aux=0\n",
      model, "state.ini");

  ASSERT_EQ(parse.error, std::nullopt) << *parse.error;
  EXPECT_FALSE(parse.firmwareGiven);
  EXPECT_EQ(model.value(kBootTime), 300000u);
  EXPECT_EQ(model.value(kAux), 0u);
  // A key the text does not mention keeps the value it had before, here the 1234 set above rather
  // than the default.
  EXPECT_EQ(model.value(kTurnOnSettle), 1234u);
  // With no FirmwareRev line, firmwareGiven is false and the revision stays at its default.
  EXPECT_EQ(model.firmwareRev(), kDefaultFirmwareRev);
}

TEST(DeviceModel, RefusesAMalformedStateAndNamesTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"[ZAL]\nShutdownDelay=lots\n", "state.ini, line 2"},
      {"[ZAL]\nShutdownDelay=4294967296\n", "takes 0 to 4294967295 ms"},
      {"[ZAL]\nTurnOnSettle=65536\n", "takes 0 to 65535 ms"},
      {"[ZAL]\n\nAux=256\n", "line 3"},
      {"[ZAL]\nAux=-1\n", "takes 0 to 255"},
      {"[ZAL]\nAux=0x10\n", "takes 0 to 255"},
      {"[ZAL]\nAux=\n", "takes 0 to 255"},
      {"[ZAL]\nFirmwareRev=256\n", "FirmwareRev"},
      {"[ZAL]\nShutdown=1\n", "unknown key"},
      {"[ZAL]\nShutdownDelay\n", "KEY=VALUE"},
      {"ShutdownDelay=1\n[ZAL]\n", "[ZAL]"},
      {"[ZAL\nShutdownDelay=1\n", "']'"},
  };
  for (const Case& c : cases) {
    DeviceModel model;
    // Starting from a non-default value means the check below would catch a refused file that
    // reset the model, not only one that changed it in part.
    model.setValue(kTurnOnSettle, 1234);
    const DeviceModel before = model;
    const StateParse parse = ParseState(c.text, model, "state.ini");
    ASSERT_TRUE(parse.error.has_value()) << c.text;
    EXPECT_THAT(*parse.error, HasSubstr(c.message)) << c.text;
    EXPECT_EQ(model, before) << "a refused file changes nothing: " << c.text;
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  // This reads the whole file as text so it can be compared with RenderState's output.
  std::ifstream in(path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(DeviceModel, StateFileRoundTripsAndIsReplacedWhole) {
  test::TempDir dir;
  const std::string path = (dir / "state.ini").string();
  // The old content has a line that is not KEY=VALUE, so a save that edited the file instead of
  // replacing it would leave that line behind.
  std::ofstream(path) << "[ZAL]\nAux=9\nExtra junk the device will overwrite\n";

  DeviceModel model;
  model.setFirmwareRev(12);
  model.setValue(kBootTime, 1);
  model.setValue(kAux, 0);
  // SaveStateFile returns no value on success and an error message otherwise.
  ASSERT_EQ(SaveStateFile(path, model), std::nullopt);

  EXPECT_EQ(ReadFile(path), RenderState(model));
  DeviceModel loaded;
  const StateLoad load = LoadStateFile(path, loaded);
  ASSERT_EQ(load.error, std::nullopt) << *load.error;
  EXPECT_TRUE(load.exists);
  EXPECT_TRUE(load.firmwareGiven);
  EXPECT_EQ(loaded, model);
  // Nothing is left beside it from the temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DeviceModel, SavingThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "kept");
  const std::string target = (dir / "kept" / "state.ini").string();
  std::ofstream(target) << "[ZAL]\nAux=9\n";
  const std::string link = (dir / "state.ini").string();
  // The save must write through the link: the link stays a link with the same relative text, and
  // the file it leads to gets the new content.
  std::filesystem::create_symlink("kept/state.ini", link);  // relative, as people write them

  DeviceModel model;
  model.setValue(kAux, 3);
  ASSERT_EQ(SaveStateFile(link, model), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "kept/state.ini");
  EXPECT_EQ(ReadFile(target), RenderState(model));
  // Exactly one entry in kept shows that no temporary file was left beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "kept"), {}), 1);
}

TEST(DeviceModel, RefusesAStateFileThatIsNoRegularFileOrTooLarge) {
  test::TempDir dir;
  const std::string fifo = (dir / "fifo.ini").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);  // no writer: a blocking open would hang
  const std::string large = (dir / "large.ini").string();
  {
    std::ofstream out(large);
    // This file is "[ZAL]\n", then kMaxStateFileSize semicolons, then a newline, so it is 7 bytes
    // over the limit.
    out << "[ZAL]\n" << std::string(kMaxStateFileSize, ';') << "\n";
  }
  const std::string justFits = (dir / "fits.ini").string();
  {
    std::ofstream out(justFits);
    // "[ZAL]\nAux=4\n;" is 13 bytes. Adding kMaxStateFileSize - 14 spaces and a newline makes
    // exactly kMaxStateFileSize, which the assert below confirms.
    out << "[ZAL]\nAux=4\n;" << std::string(kMaxStateFileSize - 14, ' ') << "\n";
  }
  ASSERT_EQ(std::filesystem::file_size(justFits), kMaxStateFileSize);

  struct Case {
    std::string path, says;
  };
  // A FIFO, a directory and /dev/null are each refused before any read. The message starts with
  // the path, and the model keeps its defaults.
  for (const Case& c :
       {Case{fifo, "is not a regular file"}, Case{dir.path().string(), "is not a regular file"},
        Case{"/dev/null", "is not a regular file"}, Case{large, "is larger than 1 MiB"}}) {
    DeviceModel model;
    const StateLoad load = LoadStateFile(c.path, model);
    ASSERT_TRUE(load.error.has_value()) << c.path;
    EXPECT_THAT(*load.error, HasSubstr(c.path + " " + c.says));
    EXPECT_EQ(model, DeviceModel{}) << c.path;
  }
  DeviceModel model;
  // A file of exactly the limit is still loaded.
  const StateLoad load = LoadStateFile(justFits, model);
  EXPECT_EQ(load.error, std::nullopt);
  EXPECT_EQ(model.value(kAux), 4u);
}

TEST(DeviceModel, AMissingStateFileLeavesTheDefaults) {
  test::TempDir dir;
  DeviceModel model;
  const StateLoad load = LoadStateFile((dir / "absent.ini").string(), model);
  EXPECT_EQ(load.error, std::nullopt);
  // A missing file is not an error: exists is false and the model keeps its defaults.
  EXPECT_FALSE(load.exists);
  EXPECT_EQ(model, DeviceModel{});
}

TEST(DeviceModel, AStateFileThatCannotBeReplacedIsReported) {
  test::TempDir dir;
  // The parent directory does not exist, so the replacement fails and the error names the path.
  const auto error = SaveStateFile((dir / "no-such-dir" / "state.ini").string(), DeviceModel{});
  ASSERT_TRUE(error.has_value());
  EXPECT_THAT(*error, HasSubstr("no-such-dir"));
}

}  // namespace
}  // namespace zal::sim
