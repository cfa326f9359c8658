// The encodings the File menu reads and writes text files in, as the file dialogs
// offer them: "自动" first, then each encoding by the name users know. Open's 自动
// recognises the file's encoding (engine/program_text.h); Save's writes the text in the
// encoding it was opened in, else in the system's: UTF-8 where the system's texts are
// UTF-8 (a UTF-8 locale on Linux), GBK everywhere else, as the program always has.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/program_text.h"

// The encodings of the dialogs' lists, after 自动: Open's (a file's byte-order mark is
// read whichever is chosen), and Save's (UTF-8 with and without its mark; UTF-16 always
// with it, which is how Open knows UTF-16).
const std::vector<TextFileEncoding>& OpenEncodings();
const std::vector<TextFileEncoding>& SaveEncodings();

// The name the dialogs and messages give an encoding: "GBK", "UTF-8", "带 BOM 的
// UTF-8", "UTF-16LE", ... (code-page text).
std::string FileEncodingName(TextFileEncoding encoding);

// A dialog's list: `automatic` ("自动", or for Save what 自动 will write), then the
// names of `encodings`.
std::vector<std::string> EncodingChoices(const std::vector<TextFileEncoding>& encodings, std::string automatic);
// The encoding that item `choice` of such a list names; nothing for 自动.
std::optional<TextFileEncoding> ChosenEncoding(const std::vector<TextFileEncoding>& encodings, int choice);

// The system's encoding for a text that was not opened from a file.
TextFileEncoding SystemTextEncoding();
