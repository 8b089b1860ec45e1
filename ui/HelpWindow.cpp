/*
 * Shows an HTML page built into the program's resources above a Close button, in a dialog scaled
 * from its design size.
 */
#include "ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/FormGeometry.h"

namespace {
const QSize kDesignSize(560, 460);
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("HelpWindow");
  setWindowTitle(QStringLiteral("Справка"));
  // Closing the help with the main window left open must not end the program.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* text = new QTextBrowser(this);
  text->setObjectName("HelpText");
  text->setSource(QUrl(QStringLiteral("qrc:/help/slau-help.html")));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so its click arrives as rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  // The layout is filled by now, so the minimum size hint below counts both widgets.
  resize(Scaled(kDesignSize, DesignScale(*this)));
  PlaceOnScreen(*this, minimumSizeHint());
}
