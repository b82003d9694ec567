// Rows of parameterised tests carry a `name`; it names the case and is what
// a failure prints for the row.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace luntram::cli_test {

template <class Row>
concept NamedRow = requires(const Row& row) {
  std::string(row.name);
};

struct CaseName {
  template <NamedRow Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

}  // namespace luntram::cli_test
