/*
 * Runs a child process on Windows. Three pipes carry standard input, output and error: the child's
 * ends are inheritable and ours are not. The child gets an environment block built from ours with
 * the requested changes, and a handle list that limits what it inherits to those three handles.
 * Once it has started, our copies of the child's ends are closed. Three threads then write its
 * input and drain both outputs at the same time, while the calling thread waits up to the time
 * limit and terminates the child if the limit passes. The threads are joined before the outcome is
 * read.
 */
#include <string>
#include <thread>

#include "devedu/types.h"
#include "framework/base/code_page.h"
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/process/child_process.h"
#include "framework/process/owned_handle_win32.h"
#include "framework/process/spawn.h"

namespace devedu::framework {
namespace {

// A pipe whose `child_end` the child inherits; our end is not inheritable.
struct Pipe {
  OwnedHandle ours;
  OwnedHandle child_end;
};

// `to_child`: the child reads, we write.
bool MakePipe(bool to_child, Pipe& pipe) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inheritable, 0)) return false;
  pipe.ours = OwnedHandle(to_child ? write_end : read_end);
  pipe.child_end = OwnedHandle(to_child ? read_end : write_end);
  // A failure here returns false after both handles have already been stored in `pipe`.
  return ::SetHandleInformation(pipe.ours.get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

// The search starts at index 1, so "PATH=x" gives "PATH" and "=C:=C:\folder" gives "=C:". An entry
// with no '=' past its first character is its own name.
std::u16string NameOf(std::u16string_view assignment) {
  // "=C:=C:\folder" entries keep a drive's folder: their name starts after
  // the first '='.
  return std::u16string(assignment.substr(0, assignment.find(u'=', 1)));
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  // The comparison ignores case, so a change to "Path" replaces an inherited "PATH".
  return ::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()),
                                static_cast<int>(a.size()),
                                reinterpret_cast<const wchar_t*>(b.data()),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with `changes` applied, as the block
// CreateProcessW takes (each entry ends with a zero, the block with
// another).
std::u16string ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::u16string> wide_changes;
  for (const std::string& change : changes) wide_changes.push_back(AnsiToUtf16(change));
  std::u16string block;
  wchar_t* current = ::GetEnvironmentStringsW();
  // Entries end with a zero and the block ends at an empty entry. A null block yields no entries.
  for (const wchar_t* entry = current; entry && *entry; entry += std::wcslen(entry) + 1) {
    std::u16string assignment(reinterpret_cast<const char16_t*>(entry));
    bool replaced = false;
    for (const std::u16string& change : wide_changes)
      replaced |= SameName(NameOf(change), NameOf(assignment));
    // Replaced entries are dropped and the changes are appended after the kept ones.
    if (!replaced) block += assignment + u'\0';
  }
  if (current) ::FreeEnvironmentStringsW(current);
  for (const std::u16string& change : wide_changes) block += change + u'\0';
  block += u'\0';
  return block;
}

void ReadAll(HANDLE pipe, std::string& text) {
  char buffer[4096];
  DWORD got = 0;
  // Reading stops when `ReadFile` fails or returns no bytes, which happens once every write end of
  // the pipe is closed.
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
}

// Writes as much of `input` as the child takes; a child that stops reading
// ends the write with a broken pipe, which is no failure of ours.
void WriteAll(HANDLE pipe, const std::string& input) {
  size_t written = 0;
  while (written < input.size()) {
    DWORD sent = 0;
    // Each write is at most 65536 bytes.
    const auto chunk = static_cast<DWORD>(std::min<size_t>(input.size() - written, 1 << 16));
    // A failed write, such as a broken pipe, ends writing without reporting anything.
    if (!::WriteFile(pipe, input.data() + written, chunk, &sent, nullptr)) return;
    written += sent;
  }
}

// Starting information that hands the child exactly its three standard
// handles and nothing else this process may have made inheritable.
class StandardHandles {
 public:
  StandardHandles(HANDLE input, HANDLE output, HANDLE errors) : handles_{input, output, errors} {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    info_.StartupInfo.cb = sizeof info_;
    info_.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    info_.StartupInfo.hStdInput = input;
    info_.StartupInfo.hStdOutput = output;
    info_.StartupInfo.hStdError = errors;
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    // The list is used only when it is both set up and filled. Otherwise `lpAttributeList` stays
    // null, `flags()` is 0, and the child is started with the plain starting information.
    if (::InitializeProcThreadAttributeList(list, 1, 0, &size) &&
        ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_,
                                    sizeof handles_, nullptr, nullptr)) {
      info_.lpAttributeList = list;
    }
  }
  ~StandardHandles() {
    if (info_.lpAttributeList) ::DeleteProcThreadAttributeList(info_.lpAttributeList);
  }
  StandardHandles(const StandardHandles&) = delete;
  StandardHandles& operator=(const StandardHandles&) = delete;

  STARTUPINFOW* get() { return &info_.StartupInfo; }
  // `EXTENDED_STARTUPINFO_PRESENT` tells `CreateProcessW` to read the attribute list that follows
  // the plain starting information.
  DWORD flags() const { return info_.lpAttributeList ? EXTENDED_STARTUPINFO_PRESENT : 0; }

 private:
  // The attribute list refers to this array, so the array lives as long as the object does.
  HANDLE handles_[3];
  // Raw byte storage for the attribute list, sized by the first call in the constructor.
  std::string storage_;
  STARTUPINFOEXW info_{};
};

}  // namespace

std::optional<ChildOutcome> RunChildProcess(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const ChildOptions& options) {
  if (int fault = InjectedFault(FaultPoint::kSpawn)) {
    SetLastError(fault);
    return std::nullopt;
  }
  Pipe input, output, errors;
  if (!MakePipe(true, input) || !MakePipe(false, output) || !MakePipe(false, errors)) {
    SetLastErrorFromSystem();
    return std::nullopt;
  }
  const std::u16string path = AnsiToUtf16(program);
  std::u16string line =
      AnsiToUtf16(QuoteCommandLine(arguments.empty() ? std::vector{program} : arguments));
  std::u16string environment = ChildEnvironment(options.environment);
  const std::u16string folder = AnsiToUtf16(options.working_folder);
  StandardHandles handles(input.child_end.get(), output.child_end.get(), errors.child_end.get());
  PROCESS_INFORMATION started{};
  // Handle inheritance has to be on for the standard handles to reach the child.
  // `CREATE_UNICODE_ENVIRONMENT` matches the UTF-16 block.
  if (!::CreateProcessW(reinterpret_cast<const wchar_t*>(path.c_str()),
                        reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | handles.flags(),
                        environment.data(),
                        folder.empty() ? nullptr : reinterpret_cast<const wchar_t*>(folder.c_str()),
                        handles.get(), &started)) {
    SetLastErrorFromSystem();
    return std::nullopt;
  }
  OwnedHandle process(started.hProcess);
  ::CloseHandle(started.hThread);
  // While this process still holds a write end of an output pipe, `ReadAll` would never see the
  // pipe's end.
  input.child_end.Close();
  output.child_end.Close();
  errors.child_end.Close();

  ChildOutcome outcome;
  // Writing and both reads run at the same time, so a child that blocks while writing its output
  // never stalls our input writes. Closing after the write tells the child its input has ended,
  // and with empty input that happens at once.
  std::thread writer([&] {
    WriteAll(input.ours.get(), options.input);
    input.ours.Close();
  });
  std::thread error_reader([&] { ReadAll(errors.ours.get(), outcome.errors); });
  std::thread output_reader([&] { ReadAll(output.ours.get(), outcome.output); });
  // A negative limit becomes 0, so the wait only checks whether the child has already ended.
  const auto limit = static_cast<DWORD>(std::max<long long>(options.time_limit.count(), 0));
  // The child is terminated with code 1 and waited for, so its pipes close and the readers can
  // finish.
  if (::WaitForSingleObject(process.get(), limit) == WAIT_TIMEOUT) {
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), INFINITE);
    outcome.timed_out = true;
  }
  // Every thread writes into `outcome` or `options`' data by reference, so they are joined before
  // `outcome` is used.
  output_reader.join();
  error_reader.join();
  writer.join();
  DWORD exit_code = 0;
  // A child that timed out keeps exit code -1. `signal` is never set here, so `exited()` depends
  // only on `timed_out`.
  if (!outcome.timed_out && ::GetExitCodeProcess(process.get(), &exit_code))
    outcome.exit_code = static_cast<int>(exit_code);
  SetLastError(0);
  return outcome;
}

}  // namespace devedu::framework
