#pragma once
// A report handle for tests: created, recording the message of every failing
// export, with short ways to select a range and put into it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xlsx/CXlsxReport.h"

struct TestReport {
    CXlsxReport xlsx;
    std::vector<std::string> errors;

    TestReport()
    {
        xlsx.SetOnErrorProc([this](const std::string& m) { errors.push_back(m); });
        EXPECT_TRUE(xlsx.Create(nullptr));
    }
    // A new workbook with one begun page.
    void NewPage(const std::string& name)
    {
        EXPECT_TRUE(xlsx.start.Create(2013));
        EXPECT_TRUE(xlsx.page.Begin(name, "1"));
    }
    bool Text(const std::string& range, const std::string& text)
    {
        return xlsx.cell.Select(range, 0, 0) && xlsx.cell.PutValueString(text);
    }
    bool Number(const std::string& range, double value)
    {
        return xlsx.cell.Select(range, 0, 0) && xlsx.cell.PutValueDouble(value);
    }
    bool Select(const std::string& range) { return xlsx.cell.Select(range, 0, 0); }
};
