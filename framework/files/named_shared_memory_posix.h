// Named shared memory objects and the processes that hold them, for the
// file mappings of the POSIX backend.
//
// Every holder of a named object keeps a shared lock on it (an open file
// description lock, so each open of the name holds apart and a forked child
// shares its parent's hold). The exclusive lock is free only when nobody
// holds the object, and only a process that has it removes the name: the
// last holder to let go does, and so does an opener that finds an object
// nobody holds (its holders were killed, or all let go at once), so an
// object's bytes are never handed to a later open once its holders are gone.
// A creator holds the exclusive lock while it sizes a new object; openers
// wait for it. A hold is checked after it is taken to be on the object the
// name still refers to; otherwise the open starts again.
#ifndef DEVEDU_FRAMEWORK_FILES_NAMED_SHARED_MEMORY_POSIX_H_
#define DEVEDU_FRAMEWORK_FILES_NAMED_SHARED_MEMORY_POSIX_H_

#include <cstdint>
#include <string>

namespace devedu::framework {

// Holds the shared memory object `object` (a name with its leading '/'):
// the existing one, or a new one of `size` bytes (mode 0600) when there is
// none and `size` is not 0. An existing object is used only when it belongs
// to the effective user and grants nothing to anyone else (else EACCES).
// Returns the held descriptor and sets `created`; -1 with the last error
// set on failure (EINVAL: nothing to open and nothing to create).
int HoldNamedSharedMemory(const std::string& object, std::uint64_t size, bool* created);

// Lets go of the hold on `fd` and removes the name when no one else holds
// the object. Does not close `fd`.
void ReleaseNamedSharedMemory(int fd, const std::string& object);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_NAMED_SHARED_MEMORY_POSIX_H_
