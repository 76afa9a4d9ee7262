#pragma once
// "sendpile.txt" as the design program writes it (UTF-8 here; the tests
// write it as CP932): the pipe line and the pile line can be replaced.

#include <string>

inline std::string RoxSendFile(const std::string& pipe = "508,9,0,1", const std::string& pile = "12.5,7.25,6.75,2,2.8,3.1")
{
    return "# 抑止杭 → 杭配置ソフト転送ファイル\r\n"
           "# 種類,バージョン情報,ファイル作成日時\r\n"
           "Rox14 SendData,1,2024-05-06 07:08:09\r\n"
           "# 外径d(mm), 肉厚t(mm), 製法(0-1), 材質(0-3)\r\n" +
           pipe + "\r\n# 杭長(m), lt(m), le(m), 杭間隔(m), 弱線位置 最大曲げモーメント(m), 最大せん断力(m)\r\n" + pile + "\r\n";
}
