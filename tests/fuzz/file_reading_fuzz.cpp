// Reading a whole file in blocks (ReadWholeFile), on a real file holding the fuzzer's
// bytes, read in blocks of a size the input chooses, so that zero bytes and GBK
// characters fall on every side of the blocks' edges.
//
// Input: two bytes of block size (1 to 4096), one byte naming the progress call that
// cancels the read (0: none), then the file's content.
// Properties:
// - a read that is not cancelled gives every byte of the file in order, zero bytes
//   too, whatever the block size: a character across two blocks arrives whole;
// - progress is told once per block that brought bytes, with the bytes read so far
//   growing to the file's size, never beyond the total it is told;
// - a read cancelled at the k-th progress gives nothing and is told no more progress.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "framework/File.h"
#include "tests/fuzz/fuzz_support.h"

// The file errors' texts come from the string table, which this target does not carry:
// the id stands in for the text.
std::string LoadResourceString(unsigned id) { return "string " + std::to_string(id); }

namespace {

// The one file each input is written to, removed when the run ends.
struct ScratchFile {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tarvik-file-reading-fuzz-" + std::to_string(::getpid()));
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::filesystem::path& FilePath() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const unsigned blockSize = 1 + ((data[0] | (data[1] << 8)) % 4096);
  const unsigned cancelAt = data[2];
  const std::string content(reinterpret_cast<const char*>(data) + 3, size - 3);
  {
    std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    FUZZ_CHECK(file);
  }

  unsigned calls = 0;
  std::uint64_t last = 0;
  bool toldAfterCancel = false;
  const std::optional<std::string> text = ReadWholeFile(
      FilePath(),
      [&](std::uint64_t done, std::uint64_t total) {
        if (cancelAt != 0 && calls >= cancelAt) toldAfterCancel = true;
        ++calls;
        FUZZ_CHECK(done > last && done <= total && total == content.size());
        FUZZ_CHECK(done - last <= blockSize);
        last = done;
        return cancelAt == 0 || calls < cancelAt;
      },
      blockSize);

  FUZZ_CHECK(!toldAfterCancel);
  const unsigned blocks = static_cast<unsigned>((content.size() + blockSize - 1) / blockSize);
  if (cancelAt != 0 && cancelAt <= blocks) {
    FUZZ_CHECK(!text.has_value());
    FUZZ_CHECK(calls == cancelAt);
    return 0;
  }
  FUZZ_CHECK(text.has_value());
  FUZZ_CHECK(calls == blocks);
  FUZZ_CHECK(last == content.size());
  FUZZ_CHECK(*text == content);
  return 0;
}
