#include "ui/ResultsModel.h"

#include <QGuiApplication>
#include <QPalette>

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
    const std::string note = table_.Note(index.column() + 1, index.row() + 1, separator_);
    if (role == Qt::BackgroundRole) {
      if (note.empty()) return {};
      return QGuiApplication::palette().color(QPalette::ToolTipBase);
    }
    const std::string proof = table_.ProofNote(index.column() + 1, index.row() + 1, separator_);
    const std::string tip = note.empty() || proof.empty() ? note + proof : note + "\n" + proof;
    if (tip.empty()) return {};
    return QString::fromStdString(tip);
  }
  return GridModel::data(index, role);
}
