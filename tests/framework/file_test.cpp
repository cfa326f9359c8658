// CFile on either platform: the bytes go to the file and come back as they are, and a
// failure names the file and says why. (The failures whose cause or moment is each
// platform's own are the backends' tests.)
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "framework/File.h"
#include "framework/Text.h"

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("tarvik-framework-file-test-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  std::filesystem::path m_folder;
};

// No line-end translation, zeros kept, a file name outside ASCII.
TEST_F(FileTest, BytesAsTheyAre) {
  const std::string bytes = std::string("a\r\nb\n\0c\r", 8) + GbkFromUtf8("中");
  const std::filesystem::path path = m_folder / std::filesystem::path(u8"文件.txt");
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
  }
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
  std::string read(64, '\0');
  read.resize(file.Read(read.data(), 64));
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(file.Read(read.data(), 64), 0u);
}

TEST_F(FileTest, AMissingFileIsReportedAndNothingIsReadOrWritten) {
  const std::filesystem::path path = m_folder / "missing.txt";
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(path, CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_reason, GbkFromUtf8("文件不存在"));
  EXPECT_EQ(error.m_fileName, path);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A file that did not open fails its first read and write.
  char buffer[8] = {};
  EXPECT_THROW(file.Read(buffer, sizeof buffer), CFileException);
  EXPECT_THROW(file.Write(buffer, 1), CFileException);
}

}  // namespace
