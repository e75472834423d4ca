#pragma once
// A file open for reading.

#include <memory>
#include <string>

#include "files/disk.hpp"

namespace travo {

class InputFile {
 public:
  InputFile(int descriptor, std::shared_ptr<Disk> disk) : fd_(descriptor), disk_(std::move(disk)) {}
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile();

  // Everything the file holds. Raises the failure code of a host error.
  std::string read_all();

 private:
  int fd_ = -1;
  std::shared_ptr<Disk> disk_;
};

}  // namespace travo
