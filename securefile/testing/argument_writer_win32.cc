// The program the Windows tests of starting enciphered programs put in a
// container: it writes the arguments its run-time split from its command
// line, each followed by '|', to "out" beside itself, whole or not at all
// (through "out.new" and a rename). Like printf '%s|' it writes the format
// once when there are no arguments.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  const std::filesystem::path folder = std::filesystem::path(self).parent_path();
  std::string text = argc > 1 ? "" : "|";
  for (int i = 1; i < argc; ++i) text += std::string(argv[i]) + "|";
  {
    std::ofstream out(folder / "out.new", std::ios::binary);
    if (!(out << text)) return 1;
  }
  std::error_code error;
  std::filesystem::rename(folder / "out.new", folder / "out", error);
  return error ? 1 : 0;
}
