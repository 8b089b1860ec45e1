#include "ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// Qt 6 asks for the file dialog's type names ("Folder", "Drive", "File")
// under the context QAbstractFileIconProvider; Qt 5 asked under
// QFileDialog, and the Russian translation of Qt 6.4 still has them only
// there. This looks them up where the translation keeps them.
class MovedContexts : public QTranslator {
 public:
  MovedContexts(const QTranslator& qt, QObject* parent) : QTranslator(parent), qt_(qt) {}

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    return qt_.translate("QFileDialog", sourceText, disambiguation, n);
  }
  bool isEmpty() const override { return false; }

 private:
  const QTranslator& qt_;
};

}  // namespace

bool InstallQtRussianTranslation(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  // Installed first, so that Qt's own lookup, installed last, comes first.
  QCoreApplication::installTranslator(new MovedContexts(*translator, &application));
  return QCoreApplication::installTranslator(translator);
}
