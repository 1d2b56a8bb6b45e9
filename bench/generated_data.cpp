/*
 * Finds the datagen program in bin/ beside the parent of this executable's directory (located
 * through /proc/self/exe), runs it into a fresh temporary directory, and later removes that
 * directory again.
 */
#include "generated_data.h"

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

std::filesystem::path GenerateDataSet(const char* tag) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  std::filesystem::path generator = self.parent_path().parent_path() / "bin" / "datagen";
  if (error || !std::filesystem::exists(generator)) return {};
  std::filesystem::path dir = MakeTempDir(tag);
  std::string command = "'" + generator.string() + "' '" + (dir / "data").string() + "' > /dev/null";
  // A nonzero exit status removes the half-filled directory, and the caller gets an empty path.
  if (std::system(command.c_str()) != 0) {
    std::filesystem::remove_all(dir, error);
    return {};
  }
  return dir;
}

void RemoveDataSet(const std::filesystem::path& dir) {
  if (dir.empty()) return;
  std::error_code error;
  std::filesystem::current_path("/", error);
  std::filesystem::remove_all(dir, error);
}
