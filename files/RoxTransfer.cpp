/*
 * Exchanges one pile at a time with another program through text files in a "temp" folder. Going
 * out, SendPileToRox derives the values from the case, formats them as UTF-8 and converts them to
 * CP932 just before the write. Coming in, Poll has the file read and parsed by TransferGrammar,
 * deletes it and then answers. Sending and polling both leave the disk alone until
 * IsRoxFolderConfigured accepts the folder. The one thing remembered between polls is the identity
 * of a file that could not be deleted.
 */
#include "files/RoxTransfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <vector>

#include "files/CodePageFile.h"
#include "model/Case.h"
#include "model/RoxRecord.h"
#include "util/Geometry.h"
#include "util/TextUtil.h"
#include "util/WholeFile.h"

using namespace Dataset;

namespace {

const char* const SEND_FAILED = "データの転送に失敗しました。";

std::string WithoutTrailingSlashes(std::string folder)
{
    // The size test keeps the root: "/opt/rox//" becomes "/opt/rox", and "//" becomes "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool IsRoxFolderConfigured(const std::string& folder)
{
    return !folder.empty() && folder.front() == '/' && IsFolder(folder);
}

std::string GetRoxTransferPath(const std::string& folder, const std::string& name)
{
    const std::string base = WithoutTrailingSlashes(folder);
    // The root is replaced by empty text, so "/" gives "/temp/name" and not "//temp/name".
    return (base == "/" ? std::string() : base) + "/temp/" + name;
}

bool GetRoxPileValues(CCase& c, int flatPile, RoxPileValues& values, std::string& message)
{
    const auto [r, p] = c.placement.FlatToIndex(flatPile);
    const CPile* pile = c.placement.GetPile(r, p);
    // This test must stay ahead of placements[r], which is indexed without a check of its own.
    if (!pile) {
        message = SEND_FAILED;
        return false;
    }
    const CPlaceRange& range = c.placement.placements[r];
    const double slip = c.GetLineElevation(LINE_SLIP, pile->x);
    // Tested before the subtractions below, which would otherwise turn the marker into huge
    // thicknesses.
    if (slip == UNSET_VALUE) {
        message = std::string(SEND_FAILED) + "\n杭の位置にすべり線がないため、移動層の厚さと杭の有効長を求められません";
        return false;
    }
    values.d = range.zai.d;
    values.t = range.zai.t;
    values.method = range.zai.innormal;
    values.grade = range.zai.code;
    // A diameter of 318.5 leaves 0.5 and gives 1; 508 leaves 0 and gives 0.
    values.sizeKind = std::fmod(range.zai.d, 1) > 0.0001 ? 1 : 0;
    values.length = pile->GetLength();
    values.lt = RoundTo(pile->ground - slip, 0.001, ROUND_NEAREST);
    values.le = RoundTo(pile->top - slip, 0.001, ROUND_NEAREST);
    values.pitch = range.pitch;
    // Compared by magnitude, so an unset value is refused whichever sign a subtraction gave it.
    // `values` is already filled at this point and must not be used after false.
    for (const double v : {values.d, values.t, values.length, values.lt, values.le, values.pitch}) {
        if (!std::isfinite(v) || std::abs(v) >= std::abs(UNSET_VALUE)) {
            message = std::string(SEND_FAILED) + "\n杭の長さ、標高または杭材の値が正しくありません";
            return false;
        }
    }
    return true;
}

std::string FormatRoxPileFile(const RoxPileValues& v, const std::tm& now)
{
    char stamp[64];
    // When strftime returns 0 the buffer's contents are unspecified, so it is emptied before it
    // becomes a string.
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &now) == 0)
        stamp[0] = '\0';
    std::string text = "# 杭配置ソフト → 抑止杭転送ファイル\r\n";
    text += "# 種類,バージョン情報,ファイル作成日時\r\n";
    text += "Rox14 RecieveData,1," + std::string(stamp) + "\r\n";
    text += "# 外径d(mm), 肉厚t(mm), 製法(0-1), 材質(0-3), サイズ種類 mm/ｲﾝﾁ(0-1)\r\n";
    text += FormatGeneral(v.d) + "," + FormatGeneral(v.t) + "," + std::to_string(v.method) + "," +
            std::to_string(v.grade) + "," + std::to_string(v.sizeKind) + "\r\n";
    text += "# 杭長(m), 移動層の厚さlt(m), 杭の有効長le(m), 杭間隔(m)\r\n";
    text += FormatGeneral(v.length) + "," + FormatGeneral(v.lt) + "," + FormatGeneral(v.le) + "," + FormatGeneral(v.pitch);
    return text;
}

bool SendPileToRox(CCase& c, int flatPile, const std::string& folder, std::string& message, std::time_t now)
{
    RoxPileValues values;
    // Pile problems are reported ahead of folder problems, and both before anything is written.
    if (!GetRoxPileValues(c, flatPile, values, message))
        return false;
    if (!IsRoxFolderConfigured(folder)) {
        message = std::string(SEND_FAILED) + "\n抑止杭のインストールフォルダの指定を確認してください";
        return false;
    }
    const std::string target = GetRoxTransferPath(folder, ROX_OUTGOING_FILE);
    const std::string temp = GetPathFolder(target);
    if (!IsFolder(temp))
        (void)::mkdir(temp.c_str(), 0777);  // a failure shows when the file is written
    // A link of that name is replaced, so that nothing outside the folder is written.
    struct stat info {};
    // lstat describes the link itself; stat would follow it and never report S_ISLNK.
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        (void)::unlink(target.c_str());
    std::tm local {};
    localtime_r(&now, &local);
    if (!WriteWholeFile(target, Utf8ToAnsi(FormatRoxPileFile(values, local)))) {
        message = std::string(SEND_FAILED) + "\nファイルを開けませんでした";
        return false;
    }
    return true;
}

namespace {

// Holds the decoded lines and a cursor that moves forward through them. Number and Integer store
// the reason through Fail before they return false, so Parse can chain them with || and report the
// first failure.
class TransferGrammar {
public:
    explicit TransferGrammar(const std::string& cp932) : lines_(SplitTextLines(AnsiToUtf8(cp932))) {}

    bool Parse(CPlaceRange& received, std::string& reason)
    {
        if (lines_.empty() || lines_[0].find("杭配置ソフト転送ファイル") == std::string::npos)
            return Fail(reason, "1行目に「杭配置ソフト転送ファイル」がありません");
        // This may lie past the end of a short file; NextRecord tests the bound before it indexes.
        next_ = 3;  // the first line and the two after it
        std::vector<std::string> pipe, pile;
        if (!NextRecord(pipe))
            return Fail(reason, "杭材の行がありません（ファイルが途中で終わっています）");
        if (pipe.size() < 4)
            return Fail(reason, "杭材の行の項目が4つ未満です");
        if (!NextRecord(pile))
            return Fail(reason, "杭の行がありません（ファイルが途中で終わっています）");
        if (pile.size() < 6)
            return Fail(reason, "杭の行の項目が6つ未満です");

        // Filled locally and moved out at the very end, so `received` keeps its old contents on
        // every failure.
        CPlaceRange range;
        double length = 0, lt = 0, le = 0, alt0 = UNSET_VALUE, alt1 = 0;
        // With "-" the field is never parsed, and alt0 keeps UNSET_VALUE.
        const bool noMomentPosition = Trimmed(pile[4]) == "-";
        if (!Number(pipe[0], "外径 d (mm)", range.zai.d, reason) || !Number(pipe[1], "肉厚 t (mm)", range.zai.t, reason) ||
            !Integer(pipe[2], "製法", range.zai.innormal, reason) || !Integer(pipe[3], "材質", range.zai.code, reason) ||
            !Number(pile[0], "杭長 L (m)", length, reason) || !Number(pile[1], "移動層の厚さ lt (m)", lt, reason) ||
            !Number(pile[2], "杭の有効長 le (m)", le, reason) || !Number(pile[3], "杭間隔 (m)", range.pitch, reason) ||
            (!noMomentPosition && !Number(pile[4], "最大曲げモーメント位置 (m)", alt0, reason)) ||
            !Number(pile[5], "最大せん断力位置 (m)", alt1, reason))
            return false;

        // Embedment and head depth are differences of these: each must be a
        // length of a real pile, and the pile must reach below the slip line.
        std::string problem = CheckBounds("杭長 L (m)", length, 0, MAX_RECEIVED_LENGTH, true);
        // Each further check runs only while no problem is recorded, so the first one found is the
        // one reported.
        if (problem.empty())
            problem = CheckBounds("移動層の厚さ lt (m)", lt, 0, MAX_RECEIVED_LENGTH, false);
        if (problem.empty())
            problem = CheckBounds("杭の有効長 le (m)", le, 0, MAX_RECEIVED_LENGTH, true);
        // Equal lengths are refused too, as they would give an embedment of 0.
        if (problem.empty() && !(le < length))
            problem = "「杭の有効長 le (m)」が「杭長 L (m)」以上です（すべり線の下に杭がありません）";
        // Only "-" says that a position is missing; the unset marker as a
        // number would become a weak line in use.
        if (problem.empty() && !noMomentPosition)
            problem = CheckBounds("最大曲げモーメント位置 (m)", alt0, -MAX_RECEIVED_LENGTH, MAX_RECEIVED_LENGTH, false);
        if (problem.empty())
            problem = CheckBounds("最大せん断力位置 (m)", alt1, -MAX_RECEIVED_LENGTH, MAX_RECEIVED_LENGTH, false);
        if (!problem.empty())
            return Fail(reason, problem);

        range.zai.MakeLabel();
        // With length 15, le 10 and lt 10.5, the embedment is 5 and the head depth 10.5 + 5 - 15 =
        // 0.5. An lt of 9.5 gives -0.5, a head above the ground.
        range.len_neire = RoundTo(length - le, 0.001, ROUND_NEAREST);
        range.len_head = RoundTo(lt + range.len_neire - length, 0.001, ROUND_NEAREST);
        range.weakAlt0 = alt0;
        range.weakAlt1 = alt1;
        // The moment position is chosen whenever it was given; otherwise the shear position takes
        // over. weakdepth must repeat the chosen one of the two.
        range.weakChoice = noMomentPosition ? WEAK_MAX_SHEAR : WEAK_MAX_MOMENT;
        range.weakdepth = range.weakChoice == WEAK_MAX_SHEAR ? alt1 : alt0;
        // Runs last because it judges the finished range, derived lengths included.
        const RuleRefusal refusal = CheckReceivedRecord(range);
        if (!refusal.message.empty())
            return Fail(reason, refusal.message);
        received = std::move(range);
        return true;
    }

private:
    static bool Fail(std::string& reason, const std::string& text)
    {
        reason = text;
        return false;
    }

    static std::string Trimmed(const std::string& field)
    {
        const auto b = field.find_first_not_of(" \t");
        // A blank field has no first character to keep, and substr would throw on npos.
        if (b == std::string::npos)
            return {};
        return field.substr(b, field.find_last_not_of(" \t") - b + 1);
    }

    static std::string NotNumber(const char* what) { return std::string("「") + what + "」が数値ではありません"; }

    static bool Number(const std::string& field, const char* what, double& out, std::string& reason)
    {
        // Infinity and NaN stop here, so the bounds checks compare ordinary numbers.
        return (ParseLeadingDouble(field, out) && std::isfinite(out)) || Fail(reason, NotNumber(what));
    }

    static bool Integer(const std::string& field, const char* what, int& out, std::string& reason)
    {
        return ParseLeadingInt(field, out) || Fail(reason, NotNumber(what));
    }

    // Skips empty lines and the comment line after them, then takes the next
    // line's fields; false at the end of the file.
    bool NextRecord(std::vector<std::string>& fields)
    {
        while (next_ < lines_.size() && lines_[next_].empty())
            ++next_;
        if (next_ >= lines_.size())
            return false;
        ++next_;
        if (next_ >= lines_.size())
            return false;
        fields = SplitString(lines_[next_++], ",");
        return true;
    }

    std::vector<std::string> lines_;
    size_t next_ = 0;
};

}  // namespace

bool ParseRoxTransferText(const std::string& cp932, CPlaceRange& received, std::string& reason)
{
    return TransferGrammar(cp932).Parse(received, reason);
}

bool ReadRoxTransferFile(const std::string& path, CPlaceRange& received, std::string& reason)
{
    std::string bytes;
    return ReadSmallFile(path, ROX_MAX_FILE_BYTES, bytes, reason) && ParseRoxTransferText(bytes, received, reason);
}

CRoxTransferPoll::Result CRoxTransferPoll::Poll(const std::string& folder)
{
    if (!IsRoxFolderConfigured(folder))
        return {};
    const std::string path = GetRoxTransferPath(folder, ROX_INCOMING_FILE);
    struct stat info {};
    // lstat matches unlink below: both act on a link itself. Once the file is gone the stuck
    // identity is forgotten, so the next file is tried whatever its identity.
    if (::lstat(path.c_str(), &info) != 0) {
        stuck_.reset();
        return {};
    }
    const Identity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    // Without this, the same undeletable file would raise its warning at every poll.
    if (stuck_ == identity)
        return {};

    Result result;
    std::string reason;
    const bool taken = ReadRoxTransferFile(path, result.record, reason);
    // ENOENT means that the file has already gone, which is all that is needed. After any other
    // error even a well-formed record is discarded, since the file would still be there to be
    // offered again.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        stuck_ = identity;
        return {STUCK, {}, "抑止杭ソフトからの転送ファイル「" + path +
                               "」を削除できないため、このファイルは読み込みません。\nファイルを削除するか、削除できるようにしてください。"};
    }
    stuck_.reset();
    // A rejected file has been deleted as well, so its reason is shown once.
    if (!taken)
        return {REJECTED, {}, "抑止杭ソフトからの転送ファイルを受け付けませんでした。\n" + reason};
    result.outcome = RECEIVED;
    return result;
}
