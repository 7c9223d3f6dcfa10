// A file the library must open by its name, for a FILE argument the library
// cannot open that way: standard input or output ("-", or a name of the
// file standard output writes to, such as /dev/stdout), or a pipe, FIFO or
// device, which it would read as empty and cannot replace. Such a FILE is
// staged: its bytes are copied to a file in a private temporary folder, the
// library works on that file, and staged output is then copied to standard
// output or written into the user's pipe or device in place. Messages of the
// library that name the staged file name the user's FILE instead; the
// temporary folder is removed when the object goes.
#ifndef DEVEDU_TOOLS_LIBRARY_FILE_H_
#define DEVEDU_TOOLS_LIBRARY_FILE_H_

#include <ostream>
#include <string>

namespace devedu::tool {

class LibraryFile {
 public:
  enum class Use {
    kRead,    // the library reads FILE
    kWrite,   // the library writes FILE anew
    kUpdate,  // the library reads FILE and writes it back in place
  };

  LibraryFile(const std::string& path, Use use);
  ~LibraryFile();
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;

  // The name of the file the library works on: the user's FILE or its
  // staged copy, as the tool's own reads and writes take it...
  const std::string& path() const { return path_; }
  // ...and in the library's form (see LibraryFileName), to give the library.
  const std::string& library_path() const { return library_path_; }
  // The user's name for the file in messages.
  const std::string& user_name() const { return user_name_; }

  // After the library wrote: staged output goes to `out` (standard output)
  // or into the user's pipe or device.
  void Deliver(std::ostream& out) const;

  // True when the output goes to standard output: nothing else may be
  // printed there.
  bool to_standard_output() const { return to_standard_output_; }

 private:
  void RemoveFolder();

  std::string path_;
  std::string library_path_;
  std::string user_name_;
  std::string folder_;  // the private temporary folder, empty when none
  bool to_standard_output_ = false;
  bool to_special_file_ = false;  // written into the user's pipe or device
};

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_LIBRARY_FILE_H_
