// The conversion settings the pages share (engine.h): process-wide, from these defaults
// at every run.

#include "engine/engine.h"

std::string g_sharedText;
std::uint64_t g_sharedTextVersion = 0;
std::string g_separator = ",";
std::uint8_t g_codeRadix = 3;
std::uint8_t g_caseMode = 2;
