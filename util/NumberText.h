#pragma once
// Numbers as people type them into cells and fields: a Japanese input method
// gives full-width digits, signs and points ("１２．５", "－３"), which must read
// as the same number. Parsing is in the C locale whatever the process locale.

#include <string>

// Full-width ASCII forms (U+FF01..U+FF5E) become ASCII, the ideographic space
// a blank, U+2212 MINUS SIGN a '-'. In the places where only a number can be
// meant, the kana-mode marks too: "ー" as a sign before a digit or point, "。"
// as the decimal point between digits. Everything else is kept as it is.
std::string NormalizeNumberText(const std::string& text);

// The leading number of the text after NormalizeNumberText, as atof and atoi
// read it in the C locale: blanks, one sign, then digits (and for a double a
// point and an exponent); the rest of the text is ignored. False, and `out`
// untouched, when the text starts with no number or the number is beyond the
// type's range; "inf" and "nan" are no numbers here.
bool ReadLeadingDouble(const std::string& text, double& out);
bool ReadLeadingInt(const std::string& text, int& out);
