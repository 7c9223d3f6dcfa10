/*
 * Implements DirectoryReader with a handle on the folder itself and a FindFirstFileW search over
 * its entries. The constructor opens the handle and rejects anything that is not a folder with
 * ERROR_DIRECTORY. It takes the id from the volume serial and file index, then starts the search,
 * whose first result is held back until the first Next. Later calls go on with FindNextFileW.
 */
#include "framework/base/code_page.h"
#include "framework/base/last_error.h"
#include "framework/files/directory.h"
#include "framework/files/regular_file_win32.h"

namespace devedu::framework {

// The folder's own handle names it by volume and file index for as long as
// the enumeration is open; FindFirstFileW's search reads its entries.
struct DirectoryReader::Stream {
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW first{};
  // True while the entry FindFirstFileW put in first has not yet been handed out.
  bool first_pending = false;
};

void DirectoryReader::CloseStream::operator()(Stream* stream) const {
  if (stream->search != INVALID_HANDLE_VALUE) FindClose(stream->search);
  if (stream->folder != INVALID_HANDLE_VALUE) CloseHandle(stream->folder);
  delete stream;
}

DirectoryReader::DirectoryReader(const std::string& folder) : folder_(folder) {
  // The stream moves into the reader only on success; any early return closes whatever handles it
  // holds.
  std::unique_ptr<Stream, CloseStream> stream(new Stream);
  const std::wstring wide = WidePath(folder);
  // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder. Asking only for attributes and
  // sharing read, write and delete leaves others free to use it.
  stream->folder = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  if (stream->folder == INVALID_HANDLE_VALUE ||
      !GetFileInformationByHandle(stream->folder, &info)) {
    SetLastErrorFromSystem();
    return;
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_DIRECTORY);
    return;
  }
  const bool separated = !wide.empty() && (wide.back() == L'/' || wide.back() == L'\\');
  const std::wstring pattern = wide + (separated ? L"*" : L"\\*");
  stream->search = FindFirstFileW(pattern.c_str(), &stream->first);
  // A folder with no entry at all (a drive's root) is read to its end.
  if (stream->search == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    SetLastErrorFromSystem();
    return;
  }
  stream->first_pending = stream->search != INVALID_HANDLE_VALUE;
  folder_id_ = FileId{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  stream_ = std::move(stream);
  SetLastError(0);
}

DirectoryReader::~DirectoryReader() = default;

bool DirectoryReader::Next(DirectoryEntry& entry) {
  if (!stream_) return false;
  WIN32_FIND_DATAW found{};
  if (stream_->first_pending) {
    found = stream_->first;
    stream_->first_pending = false;
  } else if (stream_->search == INVALID_HANDLE_VALUE || !FindNextFileW(stream_->search, &found)) {
    // With no search open the folder had no entries, which ends cleanly with 0.
    const DWORD error = stream_->search == INVALID_HANDLE_VALUE ? 0 : ::GetLastError();
    SetLastError(error == ERROR_NO_MORE_FILES ? 0 : static_cast<int>(error));
    return false;
  }
  const std::wstring_view name(found.cFileName);
  entry.name = Utf16ToAnsi(std::u16string(name.begin(), name.end()));
  entry.is_directory = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  return true;
}

}  // namespace devedu::framework
