// A folder of its own under /tmp that is the working folder and holds the "executable" while it
// lives, and is removed with everything in it afterwards.
#pragma once
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "files/SysUtils.h"

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/korvalt-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error(std::string("cannot create a temporary folder: ") + std::strerror(errno));
    Path = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(Path);
    vcl::SetExeName(Path + "/korvalt");
    // The user's own folders, where a program that cannot write beside itself keeps its files.
    setenv("XDG_CONFIG_HOME", (Path + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (Path + "/data").c_str(), 1);
  }
  ~TempFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& xxName) const { return Path + "/" + xxName; }
  std::string Read(const std::string& xxName) const {
    std::ifstream f(File(xxName), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void Write(const std::string& xxName, const std::string& xxText) const {
    std::ofstream(File(xxName), std::ios::binary) << xxText;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string Path;

 private:
  std::filesystem::path old_;
};
