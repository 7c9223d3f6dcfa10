/*
 * Drives a replacement through its steps: Write appends to the temporary file, Finish syncs and
 * closes it, and Commit renames it over the target. write_error_ keeps the first failed write so
 * later writes and Finish report it; finished_ gates Commit. The destructor removes the temporary
 * file unless it was committed or written in place.
 */
#include "framework/files/file_replacement.h"

#include "framework/base/last_error.h"
#include "framework/files/file_attributes.h"
#include "framework/files/temp_file.h"

namespace devedu::framework {

FileReplacement::~FileReplacement() {
  // The file is closed before its temporary name is removed.
  file_.reset();
  if (in_place_ || committed_ || temp_name_.empty()) return;
  // The caller may still be reading the error that ended the replacement.
  const int error = GetLastError();
  RemoveFile(temp_name_);
  SetLastError(error);
}

bool FileReplacement::Write(const void* data, size_t length) {
  if (!file_ || write_error_ != 0) {
    SetLastError(write_error_ != 0 ? write_error_ : kErrorInvalidHandle);
    return false;
  }
  if (file_->Write(data, length)) return true;
  // A failed write that left no error is still recorded, as kErrorIo, so write_error_ stays
  // nonzero.
  write_error_ = GetLastError() != 0 ? GetLastError() : kErrorIo;
  return false;
}

bool FileReplacement::Finish() {
  if (!file_) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  bool synced = write_error_ == 0 && (in_place_ || file_->Sync());
  // The error is taken before Close, which could replace it.
  int error = write_error_ != 0 ? write_error_ : GetLastError();
  bool closed = file_->Close();
  file_.reset();
  if (!synced) {
    SetLastError(error);
    return false;
  }
  // A failed close leaves finished_ false, so Commit refuses to rename.
  finished_ = closed;
  return closed;
}

bool FileReplacement::Commit() {
  if (!finished_ || committed_) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  if (in_place_) {
    committed_ = true;
    return true;
  }
  committed_ = RenameOverFile(temp_name_, target_);
  return committed_;
}

}  // namespace devedu::framework
