/*
 * Gives command tests a started main window and real files to work on. The fixture builds the
 * problem state, the scripted dialogs over it and the commands over both, then runs FormCreate, so
 * a test body starts from the start-up window. Tests type through the window and afterwards check
 * its fields, the problem and the recorded dialog events.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/Unit2.h"
#include "tests/commands/ScriptedDialogs.h"
#include "ui/commands/MainWindowCommands.h"

// A folder of its own for one test's files, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "slau-commands-XXXXXX";
    // A constructor cannot use the fatal FAIL, which returns a value, so the failure is recorded
    // and the test goes on.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    path_ = pattern;
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // command opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main window just after start-up, with a scripted user.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() { commands.FormCreate(); }

  // Sets the sizes from the rows given and types every cell:
  // coefficients[i - 1][j - 1] into (j, i), rightSides likewise.
  void EnterSystem(const std::vector<std::vector<std::string>>& coefficients,
                   const std::vector<std::vector<std::string>>& rightSides, std::size_t m) {
    window.Edit1.SetText(std::to_string(coefficients.size()));
    window.Edit2.SetText(std::to_string(m));
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
      for (std::size_t j = 0; j < coefficients[i].size(); ++j) {
        window.StringGrid1.SetCell(Index(j + 1), Index(i + 1), coefficients[i][j]);
      }
      // Indexed by the coefficient row, so rightSides needs as many rows, empty ones when m is 0.
      for (std::size_t j = 0; j < rightSides[i].size(); ++j) {
        window.StringGrid2.SetCell(Index(j + 1), Index(i + 1), rightSides[i][j]);
      }
    }
  }

  static std::int64_t Index(std::size_t k) { return static_cast<std::int64_t>(k); }

  // Declaration order matters: each member below is built from those above it.
  ProblemState problem;
  ScriptedDialogs dialogs{problem};
  MainWindowCommands commands{problem, dialogs};
  MainWindowState& window = commands.Window();
};
