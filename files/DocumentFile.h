#pragma once
// The document file (".vnt"): every open case of the project in one JSON
// object. The open cases, the case documents and everything the application
// shows around a file (title, recent files, the view, message boxes) are
// reached through Services().

#include <string>
#include <vector>

#include "model/Case.h"

inline constexpr const char* DOCUMENT_FILE_TYPE = "TORVA_SOFTWARE_VANTRELLA_DOC";
inline constexpr int DOCUMENT_FILE_VERSION = 0;
// What the save commands tell the user when SaveDataFile fails.
inline constexpr const char* SAVE_FAILED_MESSAGE = "データファイルを保存できませんでした。";

enum DocumentReadMode {
    READ_OPEN = 0,  // one case document per stored case
    READ_LIST = 1,  // free case records for the caller
};

// Writes every open case in document order. On success the cases and the
// project count as saved and the path becomes the project's; on failure the
// old file, the flags and the path stay as they were.
bool SaveDataFile(const std::string& path);

// True when the file holds JSON of this program; otherwise tells the user why not.
bool CheckDataFile(const std::string& path);

// Reads the stored cases: as case documents (READ_OPEN) or appended to `cases`
// (READ_LIST). `message` is empty or the text to show: a refusal (of another
// program's file, a later version, or a file of ours that is damaged or too
// large for memory), or the warning that a list-mode read of an old file
// needs rechecking. A file that is no JSON of this program fails without a
// message: the pre-check has said so. A failed read
// leaves neither documents nor records behind, and the current path and the
// project's modified flag as they were.
bool ReadDataFile(const std::string& path, int mode, std::string& message, std::vector<Dataset::CCase>& cases);

// The open-mode read with the application's effects and the reader's message.
bool OpenDataFile(const std::string& path);
