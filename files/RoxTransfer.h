#pragma once
// The two files exchanged with the restraining-pile design program, in the
// "temp" folder of its install folder (the profile value AppConnect_Rox):
// "recievepile.txt" (the peer's spelling), which we write for one pile, and
// "sendpile.txt", which the peer writes and the placement dialog takes. Both
// are CP932 with CR LF. Nothing here writes or deletes outside "<folder>/temp",
// and a folder that is not an existing absolute folder (such as the Windows
// default "C:\7orb\RoxVer7") counts as not configured.

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

#include "model/PlaceRange.h"

namespace Dataset {
class CCase;
}

inline constexpr const char* ROX_OUTGOING_FILE = "recievepile.txt";
inline constexpr const char* ROX_INCOMING_FILE = "sendpile.txt";
// A transfer file is a few lines; anything larger is not one.
inline constexpr size_t ROX_MAX_FILE_BYTES = 64 * 1024;

bool IsRoxFolderConfigured(const std::string& folder);
// "<folder>/temp/<name>".
std::string GetRoxTransferPath(const std::string& folder, const std::string& name);

// The numbers of lines 5 and 7 of "recievepile.txt".
struct RoxPileValues {
    double d = 0, t = 0;  // mm
    int method = 0, grade = 0;
    int sizeKind = 0;     // 1 for an inch size: a diameter with a fraction
    double length = 0;    // top - toe, m
    double lt = 0;        // moving layer: ground - slip line, m
    double le = 0;        // effective length: top - slip line, m
    double pitch = 0;     // m
};

// The values for a pile by its flat index; false with the message to show when
// there is no such pile or no slip line at the pile.
bool GetRoxPileValues(Dataset::CCase& c, int flatPile, RoxPileValues& values, std::string& message);
// The file's text (UTF-8, CR LF, no line end after the last line), stamped with `now`.
std::string FormatRoxPileFile(const RoxPileValues& values, const std::tm& now);

// The final-check dialog's 抑止杭ソフトで計算 button: row r sends flat pile r - 1.
// Writes "<folder>/temp/recievepile.txt" (creating "temp" when missing) through
// a temporary file beside it and a rename, so the peer never reads half a
// file; a link of that name is replaced, never followed. False with the
// message to show (warning, OK, the application title); the case never changes.
bool SendPileToRox(Dataset::CCase& c, int flatPile, const std::string& folder, std::string& message,
                   std::time_t now = std::time(nullptr));

// "sendpile.txt" into a fresh range: the pipe, embedment, head depth, pitch
// and the two weak-line positions, checked as 更新 checks a range plus bounds
// of their own (model/RoxRecord.h). False with the reason, naming the line or
// value that is wrong; the range is then not to be used. The file is left in place.
bool ParseRoxTransferText(const std::string& cp932, Dataset::CPlaceRange& received, std::string& reason);
bool ReadRoxTransferFile(const std::string& path, Dataset::CPlaceRange& received, std::string& reason);

// The placement dialog's poll. Every 1000 ms while the dialog is open:
//  1. skip the turn while a modal dialog is up (QApplication::activeModalWidget()),
//     since the timer also fires inside their loops;
//  2. stop the timer and call Poll with the folder the settings hold now;
//  3. RECEIVED: show the confirmation on `record` (CRoxConfirmation), and on
//     OK apply it (ApplyReceivedRecord), refill the fields and repaint;
//     REJECTED and STUCK: show `message` (warning, OK, the application title);
//     NOTHING: nothing;
//  4. start the timer again.
// Poll reads the file and deletes it before it answers, so the confirmation
// works on the values alone. A file that cannot be deleted is STUCK once and
// then not offered again until it changes; a folder not configured is NOTHING.
class CRoxTransferPoll {
public:
    enum Outcome { NOTHING, RECEIVED, REJECTED, STUCK };
    struct Result {
        Outcome outcome = NOTHING;
        Dataset::CPlaceRange record;  // RECEIVED only
        std::string message;          // REJECTED and STUCK
    };

    Result Poll(const std::string& folder);

private:
    struct Identity {
        dev_t device;
        ino_t inode;
        off_t size;
        std::time_t seconds;
        long nanoseconds;
        bool operator==(const Identity&) const = default;
    };
    std::optional<Identity> stuck_;
};
