#pragma once
// Strings of a DXF file to UTF-8, as the file's header declares them: UTF-8
// from AC1021 (R2007) on, before that the code page of $DWGCODEPAGE (CP932
// when the header names none), then the escapes \U+XXXX (a Unicode code
// point) and \M+nXXXX (a double byte of an East Asian code page, n = 1 for
// CP932).

#include <string>
#include <string_view>

namespace Section {

class CDxfTextDecoder {
public:
    // $ACADVER ("AC1009" ... "AC1032") and $DWGCODEPAGE ("ANSI_932" ...).
    void SetVersion(std::string_view acadver);
    void SetCodePage(std::string_view dwgcodepage);

    // Bytes that do not decode become "?".
    std::string Decode(const std::string& raw) const;

private:
    bool utf8_ = false;
    int codePage_ = 932;
};

// Replaces the \U+ and \M+ escapes of a UTF-8 string.
std::string ResolveDxfEscapes(const std::string& utf8);

}  // namespace Section
