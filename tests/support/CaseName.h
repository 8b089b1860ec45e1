#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"

// Names each case of a parameterised suite after its parameter's `name`, so
// that a failing case says which row of the table it is.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};
