#include "files/host_errors.hpp"

#include <cerrno>

namespace travo {

FailureCode failure_code_of_errno(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP: return FailureCode::path_not_found;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return FailureCode::bad_file_name;  // the host will not hold such a name
    case EACCES:
    case EPERM:
    case EISDIR: return FailureCode::path_file_access_error;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return FailureCode::permission_denied;  // write-protected, or held by another program
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FailureCode::disk_full;
    case EMFILE:
    case ENFILE: return FailureCode::too_many_files;
    case ENXIO:
    case ENODEV: return FailureCode::device_unavailable;
#ifdef ENOMEDIUM
    case ENOMEDIUM: return FailureCode::disk_not_ready;
#endif
    case ENOMEM: return FailureCode::out_of_memory;
    default: return FailureCode::device_io_error;  // EIO and every failure of no other kind
  }
}

}  // namespace travo
