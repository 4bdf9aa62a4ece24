#ifndef IVROMEL_FUZZ_SUPPORT_FUZZSUPPORT_H
#define IVROMEL_FUZZ_SUPPORT_FUZZSUPPORT_H

// What the fuzz targets share: a log sink that drops everything, a scratch
// folder of the process's own, and a null-driver device for the targets that
// hand what the checks accept to the 3D library.

#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"

#include <irrlicht.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

//! Drops every record: the code under test logs, and logging needs a sink.
class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

//! Registers the silent sink once.
inline void silenceLog() {
  static const bool added = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    return true;
  }();
  (void)added;
}

//! A folder of this process's own, made once and made the working directory
//! (files that inputs name are looked for there): $IVROMEL_FUZZ_SCRATCH when
//! set (scripts/run-fuzz.sh sets it and removes it after the run, since
//! libFuzzer may end the process without running its exit handlers), else one
//! under the temporary folder, removed at a normal exit.
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    const char* given = std::getenv("IVROMEL_FUZZ_SCRATCH");
    std::filesystem::path made =
        given && *given ? std::filesystem::path(given)
                        : std::filesystem::temp_directory_path() / ("ivromel-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    std::filesystem::current_path(made);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(scratchFolder(), error);
    });
    return made;
  }();
  return folder;
}

//! Writes the input as a file of the scratch folder and returns its path.
inline std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (scratchFolder() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

//! A device on the null driver, made once, whose library log is silent.
inline irr::IrrlichtDevice* nullDevice() {
  static irr::IrrlichtDevice* device = [] {
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    irr::IrrlichtDevice* made = irr::createDeviceEx(parameters);
    if (!made)
      std::abort();
    made->getLogger()->setLogLevel(irr::ELL_NONE);
    return made;
  }();
  return device;
}

} // namespace fuzz

#endif
