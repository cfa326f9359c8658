// CFile on either platform: the bytes go to the file and come back as they are, and a
// failure names the file and says why. (A name only Windows refuses is the Win32
// backend's test.)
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

// A missing folder and a folder where a file should be are refused when the file is
// opened, with the same cause and reason on every platform.
TEST_F(FileTest, AMissingFolderAndAFolderAreRefusedOnOpening) {
  std::filesystem::create_directories(m_folder / "folder");
  struct Case {
    const char* name;
    std::filesystem::path path;
    unsigned flags;
    CFileException::Cause cause;
    const char* reasonUtf8;
  };
  const Case cases[] = {
      {"no such folder", m_folder / "missing" / "new.txt", CFile::modeCreate | CFile::modeWrite,
       CFileException::badPath, "文件夹不存在"},
      {"a folder, to read", m_folder / "folder", CFile::modeRead, CFileException::isDirectory,
       "这是一个文件夹，不是文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path, c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_reason, GbkFromUtf8(c.reasonUtf8));
    EXPECT_EQ(error.m_fileName, c.path);
  }
}

// The program's new files have names of their own, and a file ends where SetLength
// says; LinkCount counts a file's names.
TEST_F(FileTest, NewFilesOfTheirOwnNamesLengthsAndLinks) {
  const std::filesystem::path target = m_folder / "notes.txt";
  CFile content;
  CFile copy;
  content.OpenNewIn(m_folder, CFile::NewFileKind::content, target);
  copy.OpenNewIn(m_folder, CFile::NewFileKind::copy, target);
  const std::string contentName = content.GetFilePath().filename().string();
  const std::string copyName = copy.GetFilePath().filename().string();
  EXPECT_TRUE(contentName.starts_with(".tarvik-") && contentName.ends_with(".tmp")) << contentName;
  EXPECT_TRUE(copyName.starts_with(".tarvik-") && copyName.ends_with(".bak")) << copyName;
  EXPECT_EQ(content.GetFilePath().parent_path(), m_folder);

  content.Write("abcdef", 6);
  content.SetLength(2);
  content.Close();
  CFile file;
  ASSERT_TRUE(file.Open(content.GetFilePath(), CFile::modeRead));
  std::string read(8, '\0');
  read.resize(file.Read(read.data(), 8));
  EXPECT_EQ(read, "ab");
  file.Close();

  EXPECT_EQ(CFile::LinkCount(content.GetFilePath()), 1u);
  std::error_code error;
  std::filesystem::create_hard_link(content.GetFilePath(), target, error);
  if (!error) {
    EXPECT_EQ(CFile::LinkCount(target), 2u);
  }
  copy.Close();
}

// A folder that is not there is reported as the file's when a new file is made in it.
TEST_F(FileTest, ANewFileInAMissingFolderIsReportedAsTheFiles) {
  const std::filesystem::path target = m_folder / "missing" / "notes.txt";
  CFile file;
  try {
    file.OpenNewIn(target.parent_path(), CFile::NewFileKind::content, target);
    ADD_FAILURE() << "made " << file.GetFilePath();
  } catch (const CFileException& error) {
    EXPECT_EQ(error.m_reason, GbkFromUtf8("文件夹不存在"));
    EXPECT_EQ(error.m_fileName, target);
  }
}

}  // namespace
