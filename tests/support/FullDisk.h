// A folder on a full disk: a small tmpfs filled to the last block where the tests may mount one
// (root), otherwise a folder whose file writes fail with ENOSPC through the write hook.
#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/SysUtils.h"

class FullDiskFolder {
 public:
  explicit FullDiskFolder(const std::string& xxPath) : Path(xxPath) {
    ::mkdir(Path.c_str(), 0755);
    Mounted = ::mount("tmpfs", Path.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
  }
  ~FullDiskFolder() {
    vcl::WriteFaultHook = nullptr;
    if (Mounted) ::umount2(Path.c_str(), MNT_DETACH);
  }
  FullDiskFolder(const FullDiskFolder&) = delete;
  FullDiskFolder& operator=(const FullDiskFolder&) = delete;

  // Fills the disk, once the files the test wants on it are there.
  void Fill() {
    if (!Mounted) {
      vcl::WriteFaultHook = [folder = Path + "/"](const std::string& xxFile) {
        return xxFile.compare(0, folder.size(), folder) == 0 ? ENOSPC : 0;
      };
      return;
    }
    const std::string filler = Path + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    // The last blocks may take less than a whole one.
    while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }

  std::string Path;
  bool Mounted = false;
};
