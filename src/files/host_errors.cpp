#include "files/host_errors.hpp"

#include <cerrno>

namespace travo {

int failure_code_of_errno(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return 76;  // Path not found
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return 64;  // Bad file name: the host will not hold such a name
    case EACCES:
    case EPERM:
    case EISDIR:
      return 75;  // Path/File access error
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return 70;  // Permission denied: write-protected, or held by another program
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 61;  // Disk full
    case EMFILE:
    case ENFILE:
      return 67;  // Too many files
    case ENXIO:
    case ENODEV:
      return 68;  // Device unavailable
#ifdef ENOMEDIUM
    case ENOMEDIUM:
      return 71;  // Disk not ready
#endif
    case ENOMEM:
      return 7;  // Out of memory
    default:
      return 57;  // Device I/O error: EIO and every failure of no other kind
  }
}

}  // namespace travo
