// The system's handle of an open file, as the file services hand it to one
// another (a file mapping made from an open file, a program started from
// one): a descriptor on POSIX systems, a HANDLE on Windows. Callers outside
// the framework only pass it on.
#ifndef DEVEDU_FRAMEWORK_FILES_FILE_HANDLE_H_
#define DEVEDU_FRAMEWORK_FILES_FILE_HANDLE_H_

namespace devedu::framework {

#if defined(_WIN32)
using FileHandle = void*;
#else
using FileHandle = int;
#endif

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_FILE_HANDLE_H_
