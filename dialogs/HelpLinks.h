#pragma once
// What the help menu opens: the manual and the read-me that the build puts
// beside the program, and the maker's two web pages. The pages are opened in
// the user's browser, so they must stay https; the addresses are placeholders
// on the reserved example domain until the maker's real ones are known.

#include <string>

#include "util/Runtime.h"

inline constexpr const char* MANUAL_FILE = "Systems/manual.pdf";
inline constexpr const char* README_FILE = "Readme.txt";

// サポートページ
inline constexpr const char* SUPPORT_URL = "https://www.example.com/vantrella/support/";
// 土木情報サービス「かるみネット」
inline constexpr const char* WEB_SERVICE_URL = "https://www.example.com/karumi-net/";

inline std::string GetManualPath() { return GetProgramFolder() + MANUAL_FILE; }
inline std::string GetReadmePath() { return GetProgramFolder() + README_FILE; }
