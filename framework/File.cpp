// CFileException: what a failed file operation throws, and the message the user sees.
// The file operations themselves belong to each backend (CFile in qt/ and win32/).
#include "framework/File.h"

#include <string_view>
#include <utility>

#include "framework/Text.h"

namespace {

// What the user is told when the backend gave no reason of its own (UTF-8).
std::string_view DefaultReasonUtf8(CFileException::Cause cause) {
  switch (cause) {
    case CFileException::fileNotFound: return "文件不存在";
    case CFileException::badPath: return "路径不正确";
    case CFileException::accessDenied: return "没有访问权限";
    case CFileException::isDirectory: return "这是一个文件夹，不是文件";
    case CFileException::diskFull: return "磁盘空间不足";
    case CFileException::endOfFile: return "已到文件末尾";
    case CFileException::none:
    case CFileException::generic: break;
  }
  return "未知错误";
}

// The file's name as the user knows it, in code-page text. Paths are held as the
// platform keeps them (UTF-8 bytes on Linux, UTF-16 on Windows); u8string() gives
// UTF-8 on both.
std::string FileNameText(const std::filesystem::path& file) {
  const std::u8string utf8 = file.u8string();
  return GbkFromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// Ends `reason` with one full stop: system texts come with their own (and often a line
// break after it), our own words without.
void EndAsSentence(std::string& reason) {
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' ||
                             reason.back() == ' ')) {
    reason.pop_back();
  }
  const std::string fullStop = GbkFromUtf8("。");
  if (reason.ends_with(fullStop) || reason.ends_with('.')) return;
  reason += fullStop;
}

}  // namespace

CFileException::CFileException(Cause cause, std::filesystem::path file, std::string reason)
    : m_cause(cause), m_fileName(std::move(file)), m_reason(std::move(reason)) {}

std::string CFileException::GetErrorMessage() const {
  std::string reason = m_reason.empty() ? GbkFromUtf8(DefaultReasonUtf8(m_cause)) : m_reason;
  EndAsSentence(reason);
  if (m_fileName.empty()) return GbkFromUtf8("文件操作出错：") + reason;
  return GbkFromUtf8("操作文件“") + FileNameText(m_fileName) + GbkFromUtf8("”时出错：") +
         reason;
}
