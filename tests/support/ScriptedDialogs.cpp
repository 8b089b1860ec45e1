/*
 * Plays the user for the commands: each call is recorded, and questions and file dialogs are
 * answered at once from fields the test sets beforehand. ShowResults reuses one form, so it copies
 * the caption and the grid's texts into results, where a later call cannot change them.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemModel>
#include <QTableView>

GridTexts ReadGrid(const QAbstractItemModel& model) {
  GridTexts texts;
  for (int column = 0; column < model.columnCount(); ++column) {
    texts.columnLabels << model.headerData(column, Qt::Horizontal).toString();
  }
  for (int row = 0; row < model.rowCount(); ++row) {
    texts.rowLabels << model.headerData(row, Qt::Vertical).toString();
    // The reference is used only within this row, because the next emplace_back may move the
    // lists.
    QStringList& cells = texts.cells.emplace_back();
    for (int column = 0; column < model.columnCount(); ++column) {
      cells << model.index(row, column).data().toString();
    }
  }
  return texts;
}

ScriptedDialogs::ScriptedDialogs(const ProblemState& problem) : form3_(problem, ".") {}

void ScriptedDialogs::ShowMessage(const std::string& text) { messages.push_back(text); }

bool ScriptedDialogs::AskYesNo(const std::string& text) {
  questions.push_back(text);
  return answerYes;
}

std::optional<std::string> ScriptedDialogs::AskSaveFileName(const FileDialogOptions& options) {
  fileDialogs.push_back(options);
  return saveFileName;
}

std::optional<std::string> ScriptedDialogs::AskOpenFileName(const FileDialogOptions& options) {
  fileDialogs.push_back(options);
  return openFileName;
}

void ScriptedDialogs::ShowResults(const std::string& caption) {
  form3_.setWindowTitle(QString::fromStdString(caption));
  form3_.show();
  // The lookup goes by object name, so the form's grid must keep the name StringGrid1.
  const auto* grid = form3_.findChild<QTableView*>("StringGrid1");
  results.push_back({form3_.windowTitle().toStdString(), ReadGrid(*grid->model())});
  form3_.hide();
}

void ScriptedDialogs::ShowError(const std::string& text) { errors.push_back(text); }
