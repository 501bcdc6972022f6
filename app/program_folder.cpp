#include "app/program_folder.h"

#include <windows.h>

#include <filesystem>
#include <vector>

#ifdef _WIN32
void EnterProgramFolder() {
  // The module's name in full, however long its folders make it.
  std::vector<wchar_t> name(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()))) == name.size() &&
         name.size() < 32768)
    name.resize(name.size() * 2);
  if (length == 0 || length == name.size()) return;
  const std::filesystem::path folder = std::filesystem::path(name.data()).parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(folder / L"resource", error)) std::filesystem::current_path(folder, error);
}
#else
// The Linux program is started in its data folder by the command the install puts on the
// path, and by make run; the page's files lie in its working folder.
void EnterProgramFolder() {}
#endif
