#include "ui/ResultsModel.h"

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
