/*
 * Serves the results grid from a table it holds by reference, so the table must outlive the model.
 * Every text is asked for with the one separator fixed at construction. Tooltips and backgrounds
 * are settled in data; the other roles go to GridModel.
 */
#include "ui/ResultsModel.h"

#include <QGuiApplication>
#include <QPalette>

#include "ui/ModelText.h"

ResultsModel::ResultsModel(const ResultsTable& table, const QString& decimalSeparator,
                           QObject* parent)
    : GridModel(parent), table_(table), separator_(decimalSeparator.toStdString()) {}

std::int64_t ResultsModel::GridRowCount() const { return table_.RowCount(); }

std::int64_t ResultsModel::GridColCount() const { return table_.ColCount(); }

std::string ResultsModel::GridCell(std::int64_t column, std::int64_t row) const {
  return table_.Cell(column, row, separator_);
}

std::vector<std::vector<std::string>> ResultsModel::DataTextForms() const {
  return table_.DataTextForms(separator_);
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (index.isValid() && (role == Qt::ToolTipRole || role == Qt::BackgroundRole)) {
    // Model indexes count from 0, the table from 1: index row 0, column 2 asks for row 1, column
    // 3.
    const std::int64_t column = index.column() + 1;
    const std::int64_t row = index.row() + 1;
    if (role == Qt::BackgroundRole) {
      // The note alone decides the tint: a cell that has just a proof keeps its default
      // background.
      if (ModelText([&] { return table_.Note(column, row, separator_); }).toString().isEmpty())
        return {};
      return QGuiApplication::palette().color(QPalette::ToolTipBase);
    }
    const QVariant tip = ModelText([&] {
      const std::string note = table_.Note(column, row, separator_);
      const std::string proof = table_.ProofNote(column, row, separator_);
      // If either text is empty the sum is simply the other one, so the line break comes only
      // between two real texts.
      return note.empty() || proof.empty() ? note + proof : note + "\n" + proof;
    });
    if (tip.toString().isEmpty()) return {};
    return tip;
  }
  return GridModel::data(index, role);
}
