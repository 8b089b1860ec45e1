#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ui/GridModel.h"
#include "ui/commands/ResultsTable.h"

// The results window's read-only grid over ResultsTable, its numbers written
// with the given decimal separator (the user's locale's).
class ResultsModel : public GridModel {
  Q_OBJECT

 public:
  ResultsModel(const ResultsTable& table, const QString& decimalSeparator,
               QObject* parent = nullptr);

  // Beside the texts, a cell whose component is less accurate than its
  // column in norm has the palette's tooltip colour behind it and its bound
  // as tooltip (ResultsTable::Note); a cell of a proven solution has its
  // interval as tooltip too (ResultsTable::ProofNote).
  QVariant data(const QModelIndex& index, int role) const override;

  // The forms of each data column's texts (ResultsTable::DataTextForms).
  std::vector<std::vector<std::string>> DataTextForms() const override;

 protected:
  std::int64_t GridRowCount() const override;
  std::int64_t GridColCount() const override;
  std::string GridCell(std::int64_t column, std::int64_t row) const override;

 private:
  const ResultsTable& table_;
  std::string separator_;
};
