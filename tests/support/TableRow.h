#pragma once
// Rows of a table-driven test derive from table::Row: each prints, and names
// its parameterised test, by the row's name.

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace table {

struct Row {
    const char* name;
};

template <class R>
    requires std::derived_from<R, Row>
void PrintTo(const R& row, std::ostream* os)
{
    *os << row.name;
}

struct RowName {
    template <class R>
    std::string operator()(const testing::TestParamInfo<R>& info) const
    {
        return info.param.name;
    }
};

}  // namespace table
