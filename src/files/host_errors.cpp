#include "files/host_errors.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/failure.hpp"

namespace travo {

namespace {

struct HostErrorMeaning {
  int error_number;
  FailureCode code;
};

// Each host error with the PC failure nearest to its meaning; EIO and every failure of no
// other kind is a device I/O error.
constexpr HostErrorMeaning meanings[] = {
    {ENOENT, FailureCode::path_not_found},
    {ENOTDIR, FailureCode::path_not_found},
    {ELOOP, FailureCode::path_not_found},
    // The host will not hold such a name.
    {ENAMETOOLONG, FailureCode::bad_file_name},
    {EINVAL, FailureCode::bad_file_name},
    {EILSEQ, FailureCode::bad_file_name},
    {EACCES, FailureCode::path_file_access_error},
    {EPERM, FailureCode::path_file_access_error},
    {EISDIR, FailureCode::path_file_access_error},
    // Write-protected, or held by another program.
    {EROFS, FailureCode::permission_denied},
    {ETXTBSY, FailureCode::permission_denied},
    {EBUSY, FailureCode::permission_denied},
    {EAGAIN, FailureCode::permission_denied},
    {ENOSPC, FailureCode::disk_full},
    {EDQUOT, FailureCode::disk_full},
    {EFBIG, FailureCode::disk_full},
    {EMFILE, FailureCode::too_many_files},
    {ENFILE, FailureCode::too_many_files},
    {ENXIO, FailureCode::device_unavailable},
    {ENODEV, FailureCode::device_unavailable},
#ifdef ENOMEDIUM
    {ENOMEDIUM, FailureCode::disk_not_ready},
#endif
    {ENOMEM, FailureCode::out_of_memory},
};

}  // namespace

FailureCode failure_code_of_errno(int error_number) {
  const auto* found = std::ranges::find(meanings, error_number, &HostErrorMeaning::error_number);
  return found == std::end(meanings) ? FailureCode::device_io_error : found->code;
}

void raise_host_error(int error_number) { throw Failure{failure_code_of_errno(error_number)}; }

void raise_host_error_in_words(int error_number) {
  throw Failure{
      failure_code_of_errno(error_number), FailureOrigin::general, {}, std::strerror(error_number)};
}

}  // namespace travo
